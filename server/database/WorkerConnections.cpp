/*
 * Keeps a thread-local map from instance serial to connection name, so acquire() finds the calling
 * thread's connection without locking. A missing or closed connection is opened under a name built
 * from both numbers, and the map's destructor removes the names when the thread ends.
 */
#include "server/database/WorkerConnections.h"

#include "server/errors/Errors.h"

#include <QHash>

#include <atomic>

using namespace Qt::StringLiterals;

namespace server {

namespace {

// Serials are not reused, so a new instance cannot pick up the entry of one already destroyed.
std::atomic<quint64> s_nextSerial{1};
std::atomic<quint64> s_nextThread{1};

// The connection names this thread opened, removed when the thread ends.
struct ThreadConnections
{
    QHash<quint64, QString> names;
    quint64 thread = s_nextThread++;

    ~ThreadConnections()
    {
        for (const QString &name : std::as_const(names))
            QSqlDatabase::removeDatabase(name);
    }
};

thread_local ThreadConnections t_connections;

}  // namespace

WorkerConnections::WorkerConnections(DatabaseUrl url)
    : m_url(std::move(url)), m_serial(s_nextSerial++)
{}

QSqlDatabase WorkerConnections::acquire()
{
    if (const QString known = t_connections.names.value(m_serial); !known.isEmpty()) {
        if (QSqlDatabase db = QSqlDatabase::database(known, false); db.isOpen())
            return db;
        // The handle db is out of scope here, as Qt expects no handle in use when a connection is
        // removed.
        discard();
    }
    const QString name = u"fiscal-server-%1-%2"_s.arg(m_serial).arg(t_connections.thread);
    QString reason;
    if (!m_url.open(name, &reason)) {
        // Frees the name, which the next attempt on this thread uses again.
        QSqlDatabase::removeDatabase(name);
        throw DatabaseError(reason);
    }
    t_connections.names.insert(m_serial, name);
    return QSqlDatabase::database(name, false);
}

void WorkerConnections::discard()
{
    const QString name = t_connections.names.take(m_serial);
    if (name.isEmpty())
        return;
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}

}  // namespace server
