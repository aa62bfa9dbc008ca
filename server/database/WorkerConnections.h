#pragma once

#include "server/database/DatabaseUrl.h"

#include <QtGlobal>

namespace sql {
class Connection;
}

namespace server {

// One open connection per worker thread and server instance, made on the thread's first
// request and closed when the thread ends. A thread only ever touches its own connection,
// so no lock is held around the database.
class WorkerConnections final
{
public:
    explicit WorkerConnections(DatabaseUrl url);

    // This thread's connection, reopened when the database dropped it; throws
    // sql::DatabaseError when the database does not open.
    sql::Connection &acquire();
    void discard();  // this thread's connection is broken: the next acquire reopens

    const DatabaseUrl &url() const { return m_url; }

private:
    DatabaseUrl m_url;
    quint64 m_serial;
};

}  // namespace server
