#include "server/database/WorkerConnections.h"

#include "server/database/Connection.h"

#include <atomic>
#include <memory>
#include <unordered_map>

namespace server {

namespace {

std::atomic<quint64> s_nextSerial{1};

// The connections this thread opened, by server instance; closed when the thread ends.
thread_local std::unordered_map<quint64, std::unique_ptr<sql::Connection>> t_connections;

}  // namespace

WorkerConnections::WorkerConnections(DatabaseUrl url)
    : m_url(std::move(url)), m_serial(s_nextSerial++)
{}

sql::Connection &WorkerConnections::acquire()
{
    std::unique_ptr<sql::Connection> &connection = t_connections[m_serial];
    if (connection && connection->isBroken())
        connection.reset();
    if (!connection)
        connection = m_url.connect();
    return *connection;
}

void WorkerConnections::discard()
{
    t_connections.erase(m_serial);
}

}  // namespace server
