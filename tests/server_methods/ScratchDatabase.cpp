/*
 * Creates a database for one object's lifetime and removes it afterwards. The constructor opens
 * the chosen backend. A failure there does not throw: it leaves its text in m_reason, which
 * callers must check before using db(). For PostgreSQL, short-lived admin connections to the
 * "postgres" database run CREATE and DROP around the main connection's life.
 */
#include "ScratchDatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

// Complete only in this file, so the destructor must stay here too: unique_ptr needs the full type
// to delete it.
struct ScratchDatabase::TempDir
{
    QTemporaryDir dir;
};

namespace {

QString uniqueSuffix()
{
    // The process id separates parallel processes and the counter separates instances within one,
    // as in 4321_0_9f3a01bc. Each call takes a new number, so a PostgreSQL instance's connection
    // name and database name end differently.
    static QAtomicInt counter;
    return QStringLiteral("%1_%2_%3")
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1))
        .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
}

QString env(const char *name, const char *fallback)
{
    // A variable set to an empty string counts as unset.
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? QString::fromLatin1(fallback) : v;
}

}  // namespace

ScratchDatabase::ScratchDatabase(Backend backend)
    : m_backend(backend), m_connection(QStringLiteral("scratch_") + uniqueSuffix())
{
    if (backend == Backend::Sqlite)
        openSqlite();
    else
        openPostgres();
}

ScratchDatabase::~ScratchDatabase()
{
    m_db.close();
    // Qt wants no QSqlDatabase copy left when a connection is removed, so the member is cleared
    // first. The SQLite folder goes only after this body, once the file is closed.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
    if (m_created) {
        const QString admin = m_connection + QStringLiteral("_drop");
        {
            QSqlDatabase a = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), admin);
            a.setHostName(host());
            a.setPort(port());
            a.setUserName(user());
            a.setDatabaseName(QStringLiteral("postgres"));
            if (a.open())
                QSqlQuery(a).exec(
                    QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        }
        QSqlDatabase::removeDatabase(admin);
    }
}

bool ScratchDatabase::allBackendsRequired()
{
    return qEnvironmentVariable("TEST_REQUIRE_ALL_BACKENDS") == QStringLiteral("1");
}

QString ScratchDatabase::driver() const
{
    return m_backend == Backend::Sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
}

QString ScratchDatabase::host() const
{
    return env("TEST_PG_HOST", "127.0.0.1");
}

int ScratchDatabase::port() const
{
    return env("TEST_PG_PORT", "55432").toInt();
}

QString ScratchDatabase::user() const
{
    return env("TEST_PG_USER", "postgres");
}

QString ScratchDatabase::backendName(Backend backend)
{
    return backend == Backend::Sqlite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

void ScratchDatabase::openSqlite()
{
    m_dir = std::make_unique<TempDir>();
    m_name = m_dir->dir.filePath(QStringLiteral("fiscal.sqlite"));
    m_db = QSqlDatabase::addDatabase(driver(), m_connection);
    m_db.setDatabaseName(m_name);
    if (!m_db.open())
        m_reason = QStringLiteral("SQLite: ") + m_db.lastError().text();
}

void ScratchDatabase::openPostgres()
{
    // The SQL below leaves the name unquoted, and PostgreSQL folds such names to lower case, while
    // setDatabaseName uses it as written.
    m_name = QStringLiteral("fiscal_test_") + uniqueSuffix().toLower();
    const QString admin = m_connection + QStringLiteral("_create");
    {
        QSqlDatabase a = QSqlDatabase::addDatabase(driver(), admin);
        a.setHostName(host());
        a.setPort(port());
        a.setUserName(user());
        a.setDatabaseName(QStringLiteral("postgres"));
        if (!a.open()) {
            m_reason = QStringLiteral("PostgreSQL indisponível: ") + a.lastError().text();
        } else {
            QSqlQuery q(a);
            // Set only on success, so the destructor never drops a database this object did not
            // create.
            m_created = q.exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8'").arg(m_name));
            if (!m_created)
                m_reason = QStringLiteral("PostgreSQL: ") + q.lastError().text();
        }
    }
    // The inner block has ended by now, so its connection and query objects are gone before the
    // removal.
    QSqlDatabase::removeDatabase(admin);
    if (!m_reason.isEmpty())
        return;
    m_db = QSqlDatabase::addDatabase(driver(), m_connection);
    m_db.setHostName(host());
    m_db.setPort(port());
    m_db.setUserName(user());
    m_db.setDatabaseName(m_name);
    if (!m_db.open())
        m_reason = QStringLiteral("PostgreSQL: ") + m_db.lastError().text();
}
