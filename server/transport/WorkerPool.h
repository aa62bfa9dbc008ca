#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

// One queued request: a worker claims it, or the connection gives it up when it waited too
// long. Whoever comes first wins, so a request never runs after its caller got a 503.
class JobTicket final
{
public:
    bool claim() { return settle(Claimed); }
    bool expire() { return settle(Expired); }

private:
    enum State : int { Waiting, Claimed, Expired };
    bool settle(State to)
    {
        int expected = Waiting;
        return m_state.compare_exchange_strong(expected, to);
    }

    std::atomic<int> m_state{Waiting};
};

// A fixed set of threads taking jobs in arrival order. Each thread keeps its own database
// connection (WorkerConnections), which is why jobs go to threads and not the reverse. A
// job wakes the thread that went idle last: its processor and caches are the likeliest to
// be still awake and warm (measured on a shared machine: an idle thread woken in turn waited
// 79 µs on average for a processor, three times what the I/O threads waited).
class WorkerPool final
{
public:
    WorkerPool(int threads, QString name);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    // The job runs unless the ticket expired first.
    void submit(std::shared_ptr<JobTicket> ticket, std::function<void()> job);
    // Runs what is queued, then ends the threads. Called once; submit() must not follow.
    void shutdown();

private:
    struct Queued
    {
        std::shared_ptr<JobTicket> ticket;
        std::function<void()> job;
    };

    // One idle thread, waiting to be handed a turn at the queue.
    struct Idle
    {
        std::condition_variable wake;
        bool woken = false;
    };

    void work();
    bool take(Queued &next);
    void wakeLastIdle();  // with m_mutex held

    std::mutex m_mutex;
    std::vector<Idle *> m_idle;  // the last to go idle at the back
    std::deque<Queued> m_queue;
    bool m_closing = false;
    std::vector<std::thread> m_threads;
};

}  // namespace server
