// The worker threads the front queues requests to: every job runs once, in arrival order
// when one thread serves them, never after its ticket expired, and whatever is queued when
// the pool shuts down still runs.
#include "server/transport/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <latch>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(WorkerPoolTest, EveryJobRunsOnceWhateverTheThreadCount)
{
    struct Case
    {
        int threads;
        int jobs;
    };
    for (const Case c : {Case{1, 50}, Case{4, 400}, Case{16, 2000}}) {
        SCOPED_TRACE(c.threads);
        std::mutex lock;
        std::vector<int> ran;
        std::set<std::thread::id> threads;
        {
            server::WorkerPool pool(c.threads, QStringLiteral("teste"));
            for (int i = 0; i < c.jobs; ++i) {
                pool.submit(std::make_shared<server::JobTicket>(), [&, i] {
                    const std::lock_guard guard(lock);
                    ran.push_back(i);
                    threads.insert(std::this_thread::get_id());
                });
                if (i % 7 == 0)
                    std::this_thread::yield();  // some jobs find idle threads, some busy ones
            }
            pool.shutdown();
        }
        ASSERT_EQ(int(ran.size()), c.jobs);
        EXPECT_EQ(std::set<int>(ran.begin(), ran.end()).size(), size_t(c.jobs));
        EXPECT_LE(int(threads.size()), c.threads);
        if (c.threads == 1) {
            for (int i = 0; i < c.jobs; ++i)
                EXPECT_EQ(ran[size_t(i)], i);
        }
    }
}

// While the only thread is held, queued jobs wait; the one whose ticket expired meanwhile
// is dropped, and shutdown runs the rest before it returns.
TEST(WorkerPoolTest, AnExpiredTicketIsDroppedAndShutdownRunsTheQueue)
{
    server::WorkerPool pool(1, QStringLiteral("teste"));
    std::latch started(1);
    std::latch release(1);
    std::atomic<int> ran{0};
    pool.submit(nullptr, [&] {
        started.count_down();
        release.wait();
    });
    started.wait();
    const auto expired = std::make_shared<server::JobTicket>();
    const auto waiting = std::make_shared<server::JobTicket>();
    pool.submit(expired, [&] { ran += 100; });
    pool.submit(waiting, [&] { ran += 1; });
    ASSERT_TRUE(expired->expire());
    release.count_down();
    pool.shutdown();
    EXPECT_EQ(ran.load(), 1);
    EXPECT_FALSE(waiting->expire()) << "the job that ran claimed its ticket";
}

// Threads that went idle are woken again for later jobs, however often they sleep: no
// round waits long for its two jobs.
TEST(WorkerPoolTest, IdleThreadsAreWokenForEachLaterJob)
{
    server::WorkerPool pool(3, QStringLiteral("teste"));
    std::mutex lock;
    std::condition_variable changed;
    int done = 0;
    const auto job = [&] {
        {
            const std::lock_guard guard(lock);
            ++done;
        }
        changed.notify_all();
    };
    for (int round = 1; round <= 200; ++round) {
        pool.submit(nullptr, job);
        pool.submit(nullptr, job);
        std::unique_lock wait(lock);
        ASSERT_TRUE(
            changed.wait_for(wait, std::chrono::seconds(10), [&] { return done == 2 * round; }))
            << "round " << round << " was left waiting";
    }
}

}  // namespace
