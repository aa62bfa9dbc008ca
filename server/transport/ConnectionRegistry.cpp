/*
 * Keeps the set of open sessions under one mutex, with a count of those that weigh against the
 * connection limit. Stopping sets a flag, under which add() refuses newcomers, and the waiting
 * thread wakes once the flag is set and the last session has removed itself.
 */
#include "server/transport/ConnectionRegistry.h"

#include "server/transport/HttpSession.h"

#include <vector>

namespace server {

bool ConnectionRegistry::add(HttpSession *session, std::weak_ptr<HttpSession> handle, bool counted)
{
    const std::lock_guard lock(m_mutex);
    if (m_stopping)
        return false;
    m_sessions.emplace(session, Entry{std::move(handle), counted});
    m_counted += counted ? 1 : 0;
    return true;
}

void ConnectionRegistry::remove(HttpSession *session)
{
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_sessions.find(session);
        // A session that add() refused still calls this from its destructor; it must not lower the
        // count.
        if (found == m_sessions.end())
            return;
        m_counted -= found->second.counted ? 1 : 0;
        m_sessions.erase(found);
    }
    m_changed.notify_all();
}

int ConnectionRegistry::countedConnections() const
{
    const std::lock_guard lock(m_mutex);
    return m_counted;
}

void ConnectionRegistry::stopAll()
{
    std::vector<std::shared_ptr<HttpSession>> live;
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        live.reserve(m_sessions.size());
        for (const auto &[session, entry] : m_sessions) {
            // lock() gives null for a session already being destroyed, which will remove itself.
            if (std::shared_ptr<HttpSession> held = entry.handle.lock())
                live.push_back(std::move(held));
        }
    }
    m_changed.notify_all();
    // Done after the mutex is released: dropping the last reference here runs ~HttpSession(),
    // which calls remove() and would deadlock on m_mutex.
    for (const std::shared_ptr<HttpSession> &session : live)
        session->stop();
}

void ConnectionRegistry::waitUntilStoppedAndEmpty()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_stopping && m_sessions.empty(); });
}

}  // namespace server
