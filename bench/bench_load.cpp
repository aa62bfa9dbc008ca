// Keep-alive clients calling getParametros on the real server (in this process, SQLite)
// against a bare Boost.Beast server with the same I/O threads that answers at once. The two
// sides alternate, run after run, for 1, 16, 64, 256 and 1,000 clients; each line gives
// medians over the runs with their range. Every run lasts a fixed time and stops by itself.
//
//   bench_load [--benchmark_repetitions=N] [--seconds=S] [--clients=N] [--workers=N]
//              [--io-threads=N]

#include "server/DatabaseSetup.h"
#include "support/BeastEcho.h"
#include "support/BenchServer.h"
#include "tests/support/LoadGenerator.h"

#include "frame/wire/Rpc.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Measures how much of a bare HTTP server's throughput the real server reaches under the same
// load. For each client count it runs both sides once per repetition, keeps every run's result,
// and takes a ratio from each pair of neighbouring runs. The spreads of those ratios and of each
// side's rate, latencies and failures are then printed. Both servers stay up for the whole program
// and receive identical request bytes, so the runs differ only in port and client count.
constexpr int kGeneratorThreads = 4;

struct Settings
{
    int repetitions = 5;
    double seconds = 1.0;
    server::HttpOptions front{.token = "bench-token"};
    std::vector<int> clients{1, 16, 64, 256, 1000};
};

// Numbers below the minimum are raised to it, so --clients=0 means 1 and --seconds=0 means 0.1.
// The substr() offsets are the lengths of the prefixes and must change with them. --clients
// replaces the whole default list with one count, and unknown arguments are ignored.
Settings settingsFrom(int argc, char **argv)
{
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--benchmark_repetitions=", 0) == 0)
            settings.repetitions = std::max(1, std::stoi(arg.substr(24)));
        else if (arg.rfind("--seconds=", 0) == 0)
            settings.seconds = std::max(0.1, std::stod(arg.substr(10)));
        else if (arg.rfind("--clients=", 0) == 0)
            settings.clients = {std::max(1, std::stoi(arg.substr(10)))};
        else if (arg.rfind("--workers=", 0) == 0)
            settings.front.workers = std::max(1, std::stoi(arg.substr(10)));
        else if (arg.rfind("--io-threads=", 0) == 0)
            settings.front.ioThreads = std::max(1, std::stoi(arg.substr(13)));
    }
    return settings;
}

// Median and range of one figure over the runs.
struct Spread
{
    double median = 0, low = 0, high = 0;
};

// Sorts its own copy, so the caller's run order is kept. It needs at least one value, which the
// minimum of one repetition guarantees. With an even count the upper middle value is taken: 10,
// 20, 30 and 40 give 30.
Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

// Reduces each run to one number first, so the range shows how whole runs differ, not how single
// requests do.
Spread spreadOf(const std::vector<testsupport::LoadResult> &runs,
                const std::function<double(const testsupport::LoadResult &)> &figure)
{
    std::vector<double> values;
    for (const testsupport::LoadResult &run : runs)
        values.push_back(figure(run));
    return spreadOf(values);
}

void printSide(const char *name, const std::vector<testsupport::LoadResult> &runs)
{
    const Spread rate = spreadOf(runs, [](const auto &r) { return r.perSecond(); });
    // The latencies are counted in microseconds and divided by 1000 to print milliseconds.
    const Spread p50 = spreadOf(runs, [](const auto &r) { return r.p50.count() / 1000.0; });
    const Spread p99 = spreadOf(runs, [](const auto &r) { return r.p99.count() / 1000.0; });
    const Spread silent = spreadOf(runs, [](const auto &r) { return double(r.unanswered); });
    const Spread failed = spreadOf(runs, [](const auto &r) { return double(r.failures); });
    // For failures only the highest run is printed, so a single bad run is not hidden behind a
    // median of 0.
    std::printf(
        "  %-6s %9.0f req/s [%.0f-%.0f]  p50 %7.2f ms [%.2f-%.2f]  p99 %7.2f ms "
        "[%.2f-%.2f]  unanswered %.0f [%.0f-%.0f]  failed %.0f\n",
        name, rate.median, rate.low, rate.high, p50.median, p50.low, p50.high, p99.median, p99.low,
        p99.high, silent.median, silent.low, silent.high, failed.high);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Settings settings = settingsFrom(argc, argv);
    // Both ends of the real server's connections live in this process, so 1,000 clients take about
    // 2,000 sockets at once.
    testsupport::raiseFileLimit();
    // One log line per request is part of the real server's work; the terminal is not.
    std::freopen("/dev/null", "w", stderr);

    QTemporaryDir dir;
    server::DatabaseUrl url;
    url.path = dir.filePath(u"load.sqlite"_s);
    // The database must be prepared before the server below starts on it.
    server::prepareDatabase(url, QString());
    const server::HttpOptions &front = settings.front;
    BenchServer real(url, front);
    // Uses the same I/O thread count as the real server, so --io-threads changes both sides
    // together.
    BeastEcho bare(front.ioThreads);

    const QByteArray call = frame::rpc::writeRequest(1, u"getParametros"_s, {});
    const std::string request = testsupport::rpcRequest(call.toStdString(), "bench-token");
    // The fraction of a second survives as whole milliseconds, so 0.25 s becomes 250.
    const auto duration = std::chrono::milliseconds(qint64(settings.seconds * 1000));
    std::printf(
        "getParametros, real server (%d workers, %d I/O threads) vs bare Beast "
        "(%d I/O threads); %d runs of %.1f s each side, interleaved\n",
        front.workers, front.ioThreads, front.ioThreads, settings.repetitions, settings.seconds);
    // With the defaults this makes 5 client counts times 5 repetitions times 2 sides, or 50 runs
    // of one second.
    for (const int clients : settings.clients) {
        std::vector<testsupport::LoadResult> realRuns, bareRuns;
        std::vector<double> ratios;
        for (int rep = 0; rep < settings.repetitions; ++rep) {
            const auto run = [&](int port) {
                return testsupport::runLoad({.port = port,
                                             .clients = clients,
                                             .duration = duration,
                                             .request = request,
                                             .threads = kGeneratorThreads});
            };
            // Alternate which side goes first, so neither always gets the warmer machine.
            if (rep % 2 == 0) {
                // Even repetitions start with the real server and odd ones with the bare one, so
                // of five repetitions three start with the real side.
                realRuns.push_back(run(real.port()));
                bareRuns.push_back(run(bare.port()));
            } else {
                bareRuns.push_back(run(bare.port()));
                realRuns.push_back(run(real.port()));
            }
            // back() on both lists is the pair just measured, whichever side ran first. Rates of
            // 45,000 and 60,000 give 0.75. The floor of 1.0 avoids dividing by zero when the bare
            // side answered nothing.
            ratios.push_back(realRuns.back().perSecond() /
                             std::max(1.0, bareRuns.back().perSecond()));
        }
        const Spread ratio = spreadOf(ratios);
        std::printf("%d clients: real/bare throughput ratio %.3f [%.3f-%.3f]\n", clients,
                    ratio.median, ratio.low, ratio.high);
        printSide("real", realRuns);
        printSide("bare", bareRuns);
        // Shows each client count as soon as it is done, even when the output goes to a pipe or
        // file and would otherwise be held in the buffer.
        std::fflush(stdout);
    }
    return 0;
}
