#pragma once

#include "server/database/DatabaseUrl.h"

#include <QSqlDatabase>

namespace server {

// One open connection per worker thread and server instance: a named QSqlDatabase made on
// the thread's first request and removed when the thread ends. A thread only ever touches
// its own connection, so no lock is held around the database.
class WorkerConnections final
{
public:
    explicit WorkerConnections(DatabaseUrl url);

    QSqlDatabase acquire();  // throws DatabaseError when the database does not open
    void discard();          // this thread's connection is broken: the next acquire reopens

    const DatabaseUrl &url() const { return m_url; }

private:
    DatabaseUrl m_url;
    quint64 m_serial;
};

}  // namespace server
