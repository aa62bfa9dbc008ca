#include "server/transport/WorkerPool.h"

#include <pthread.h>

namespace server {

namespace {

// Tells the processor this is a wait loop, so the thread beside it runs meanwhile.
inline void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace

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
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back({std::move(ticket), std::move(job)});
        m_queued.store(m_queue.size());
    }
    // A worker on the lookout takes the job without being woken; waking one is what makes
    // a handed-over request slower than one served where it was read.
    if (m_lookout.load() == 0)
        m_wake.notify_one();
}

void WorkerPool::shutdown()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_closing && m_threads.empty())
            return;
        m_closing = true;
    }
    m_wake.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
    m_threads.clear();
}

bool WorkerPool::lookOut()
{
    if (m_lookout.exchange(1) != 0)
        return false;  // another worker is already looking out
    const auto until = std::chrono::steady_clock::now() + kLookout;
    bool found = false;
    while (!found && std::chrono::steady_clock::now() < until) {
        for (int i = 0; i < 64 && !found; ++i) {
            found = m_queued.load(std::memory_order_relaxed) > 0;
            relax();
        }
    }
    m_lookout.store(0);
    return found;
}

bool WorkerPool::take(Queued &next, bool wait)
{
    std::unique_lock lock(m_mutex);
    if (wait)
        m_wake.wait(lock, [this] { return m_closing || !m_queue.empty(); });
    if (m_queue.empty())
        return false;
    next = std::move(m_queue.front());
    m_queue.pop_front();
    m_queued.store(m_queue.size());
    return true;
}

void WorkerPool::work()
{
    for (;;) {
        Queued next;
        // After a job, one worker watches the queue for a moment before it sleeps: the next
        // request of a busy client usually comes within that moment.
        if (!take(next, false) && !(lookOut() && take(next, false)) && !take(next, true))
            return;  // closing, and nothing left
        if (!next.ticket || next.ticket->claim())
            next.job();
    }
}

}  // namespace server
