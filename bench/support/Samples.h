/*
 * Collects one duration in milliseconds per call of time() or threadCpuTime() and derives the
 * figures from the stored list on demand. Both kinds of time go into the same list, so one object
 * should be used for one kind only. With no samples the figures are 0.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

// Times of repeated runs, summed up as a median with its range: wall time, or the calling
// thread's CPU time (steadier on a machine others load too).
class Samples
{
public:
    using Clock = std::chrono::steady_clock;

    template <typename Body>
    void time(Body &&body)
    {
        const Clock::time_point start = Clock::now();
        body();
        m_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }

    template <typename Body>
    void threadCpuTime(Body &&body)
    {
        // Counts only this thread's work: sleeping, waiting and work done on other threads add
        // nothing.
        const double start = threadCpuMs();
        body();
        m_ms.push_back(threadCpuMs() - start);
    }

    double median() const
    {
        // Sorts a copy, so the samples keep their order. For 4, 1, 3, 2 the result is (2 + 3) / 2
        // = 2.5.
        std::vector<double> sorted = m_ms;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.empty())
            return 0.0;
        const size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
    }
    double min() const { return m_ms.empty() ? 0.0 : *std::min_element(m_ms.begin(), m_ms.end()); }
    double max() const { return m_ms.empty() ? 0.0 : *std::max_element(m_ms.begin(), m_ms.end()); }

    // "median 12.345 ms [12.001 – 13.200 ms], 9 runs"
    std::string summary() const
    {
        char text[160];
        std::snprintf(text, sizeof text, "median %.3f ms [%.3f - %.3f ms], %zu runs", median(),
                      min(), max(), m_ms.size());
        return text;
    }

private:
    static double threadCpuMs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        // 2 s and 500000 ns give 2000.5 ms.
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }

    std::vector<double> m_ms;
};
