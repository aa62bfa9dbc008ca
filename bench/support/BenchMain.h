#pragma once

#include <benchmark/benchmark.h>

#include <functional>

// What a benchmark program does around the library's runs: `release` frees what the runs
// kept (a screen, a session) while the application still lives; `report` prints, after the
// library has shut down, the figures that compare whole runs.
struct BenchRun
{
    std::function<void()> release{};
    std::function<void()> report{};
};

// Runs the benchmarks the command line selects; the caller's application object lives
// around it, so screens and event loops work inside the runs.
inline int runBenchmarks(int &argc, char **argv, const BenchRun &run = {})
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (run.release)
        run.release();
    benchmark::Shutdown();
    if (run.report)
        run.report();
    return 0;
}
