#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace server {

class HttpSession;

// Every open connection of one server, so stop() can reach each and run() can wait until
// the last one is gone. Connections over the limit are kept too but not counted.
class ConnectionRegistry final
{
public:
    // False once stopping: the connection must close at once.
    bool add(HttpSession *session, std::weak_ptr<HttpSession> handle, bool counted);
    void remove(HttpSession *session);
    int countedConnections() const;

    // Tells every connection to stop; connections added later are refused.
    void stopAll();
    void waitUntilStoppedAndEmpty();

private:
    struct Entry
    {
        std::weak_ptr<HttpSession> handle;
        bool counted = false;
    };

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::unordered_map<HttpSession *, Entry> m_sessions;
    int m_counted = 0;
    bool m_stopping = false;
};

}  // namespace server
