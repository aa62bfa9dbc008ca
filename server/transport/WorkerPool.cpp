#include "server/transport/WorkerPool.h"

#include <pthread.h>

namespace server {

WorkerPool::WorkerPool(int threads, QString name)
{
    const QByteArray threadName = name.toUtf8().left(15);  // the kernel keeps 15 bytes
    for (int i = 0; i < std::max(1, threads); ++i) {
        m_threads.emplace_back([this] { work(); });
        pthread_setname_np(m_threads.back().native_handle(), threadName.constData());
    }
}

WorkerPool::~WorkerPool()
{
    shutdown();
}

void WorkerPool::submit(std::shared_ptr<JobTicket> ticket, std::function<void()> job)
{
    const std::lock_guard lock(m_mutex);
    m_queue.push_back({std::move(ticket), std::move(job)});
    wakeLastIdle();
}

// Signalled under the lock: the woken thread cannot leave its wait, and end, before this
// is done with its Idle.
void WorkerPool::wakeLastIdle()
{
    if (m_idle.empty())
        return;
    Idle *idle = m_idle.back();
    m_idle.pop_back();
    idle->woken = true;
    idle->wake.notify_one();
}

void WorkerPool::shutdown()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_closing && m_threads.empty())
            return;
        m_closing = true;
        while (!m_idle.empty())
            wakeLastIdle();
    }
    for (std::thread &thread : m_threads)
        thread.join();
    m_threads.clear();
}

bool WorkerPool::take(Queued &next)
{
    std::unique_lock lock(m_mutex);
    // No worker spins on the queue: on a machine shared with other work, a spinning thread
    // takes the processor that the I/O threads and the clients need (measured: 16
    // keep-alive clients got 0.30 of the bare echo's throughput with a 200 µs spin, 0.43 to
    // 0.48 without).
    while (!m_closing && m_queue.empty()) {
        Idle idle;
        m_idle.push_back(&idle);
        idle.wake.wait(lock, [&idle] { return idle.woken; });
    }
    if (m_queue.empty())
        return false;  // closing, and nothing left
    next = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

void WorkerPool::work()
{
    for (Queued next; take(next); next = {}) {
        if (!next.ticket || next.ticket->claim())
            next.job();
    }
}

}  // namespace server
