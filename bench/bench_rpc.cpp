// A small call's round trip through NetConnection and the real server over loopback,
// against a bare cpp-httplib round trip of the same size (both with keep-alive and
// TCP_NODELAY). The repetitions of the three run interleaved in random order; prints the
// medians with their ranges and the ratios of the medians.

#include "frame/core/NetConnection.h"
#include "frame/core/Settings.h"
#include "server/DatabaseSetup.h"
#include "support/BenchServer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The real server on a fresh SQLite file, in this process.
class RealServer
{
public:
    // m_dir is declared before m_server, so the directory already exists when prepared() reads it
    // here. Destruction runs the other way: the server goes first, then the directory with the
    // database file it was using.
    RealServer() : m_server(prepared(m_dir)) {}
    int port() const { return m_server.port(); }

private:
    static server::DatabaseUrl prepared(const QTemporaryDir &dir)
    {
        server::DatabaseUrl url;
        url.path = dir.filePath(u"bench.sqlite"_s);
        server::prepareDatabase(url, QString());
        return url;
    }

    QTemporaryDir m_dir;
    BenchServer m_server;
};

// A trivial cpp-httplib endpoint answering as getParametros does, echoing the call's id.
class TrivialServer
{
public:
    TrivialServer()
    {
        m_http.set_tcp_nodelay(true);
        // The library closes a kept-alive connection after this many requests; a high limit keeps
        // reconnects out of the measured times.
        m_http.set_keep_alive_max_count(1000000);
        const auto answer = [](const httplib::Request &req, httplib::Response &res) {
            // Cuts the id out as text, without parsing the JSON. In
            // {"jsonrpc":"2.0","id":7,"method":... the key is found at 17, so at is 22, the next
            // comma is at 23 and the id is "7". This relies on a comma following the id and on no
            // space after the colon.
            const size_t at = req.body.find("\"id\":") + 5;
            const std::string id = req.body.substr(at, req.body.find(',', at) - at);
            res.set_content(R"({"jsonrpc":"2.0","id":)" + id +
                                R"(,"result":{"$packet":{"fields":[{"name":"DTATUAL",)"
                                R"("type":"datetime"}],"rows":[["2026-01-31T00:00:00.000"]]}}})",
                            "application/json; charset=utf-8");
        };
        m_http.Post("/echo", answer);
        m_http.Post("/rpc/Vtr80900.rdmParamFiscCent", answer);
        m_http.Get("/health", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(R"({"status":"ok","version":"bench"})", "application/json");
        });
        // The port must be bound before the thread starts, so that port() is valid once the
        // constructor returns. listen_after_bind() blocks, hence the thread of its own.
        m_port = m_http.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_http.listen_after_bind(); });
        // Without this wait the first request, or a stop() from the destructor, could come before
        // the server is running.
        while (!m_http.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TrivialServer()
    {
        // stop() makes listen_after_bind() return, which lets the join finish; destroying a thread
        // that is still joinable would end the process.
        m_http.stop();
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    httplib::Server m_http;
    std::thread m_thread;
    int m_port = 0;
};

void callLoop(benchmark::State &state, int port)
{
    // The settings are in place before the connection is made, and all of this setup stays outside
    // the timed loop.
    frame::Settings::setValue(u"server/url"_s, u"127.0.0.1"_s);
    frame::Settings::setValue(u"server/port"_s, port);
    frame::Settings::setValue(u"server/token"_s, u"bench-token"_s);
    frame::NetConnection net;
    net.connect();
    for (auto _ : state) {
        const frame::ServerResult result = net.call(u"getParametros"_s, {});
        if (result.isError)
            state.SkipWithError(result.message.toStdString().c_str());
        benchmark::DoNotOptimize(result);
    }
}

void BM_NetConnectionCall(benchmark::State &state)
{
    // The server and its database are made anew each time the library enters this function, before
    // timing starts.
    RealServer real;
    callLoop(state, real.port());
}

// The client's own share: NetConnection against the trivial endpoint.
void BM_NetConnectionTrivialEndpoint(benchmark::State &state)
{
    TrivialServer trivial;
    callLoop(state, trivial.port());
}

void BM_BareHttpRoundTrip(benchmark::State &state)
{
    // Built once, so the loop times no JSON writing. The endpoint never reads the token set below;
    // it only gives the request a header like a real call's.
    const std::string request = R"({"jsonrpc":"2.0","id":1,"method":"getParametros","params":[]})";
    TrivialServer trivial;
    httplib::Client client("127.0.0.1", trivial.port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_bearer_token_auth("bench-token");
    for (auto _ : state) {
        auto result = client.Post("/echo", request, "application/json; charset=utf-8");
        if (!result || result->status != 200)
            state.SkipWithError("bare round trip failed");
        benchmark::DoNotOptimize(result);
    }
    client.stop();
}

double lowest(const std::vector<double> &v)
{
    // The vector must not be empty, since the end iterator would be dereferenced; here it holds
    // one value per repetition.
    return *std::min_element(v.begin(), v.end());
}

double highest(const std::vector<double> &v)
{
    return *std::max_element(v.begin(), v.end());
}

void repeated(benchmark::internal::Benchmark *b)
{
    // The library computes the median itself; "min" and "max" are added under the names
    // RatioReporter::text() looks up.
    b->Repetitions(9)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", lowest)
        ->ComputeStatistics("max", highest);
}

// RatioReporter finds the figures by these function names, so renaming one means changing its
// strings too.
BENCHMARK(BM_BareHttpRoundTrip)->Apply(repeated);
BENCHMARK(BM_NetConnectionTrivialEndpoint)->Apply(repeated);
BENCHMARK(BM_NetConnectionCall)->Apply(repeated);

// Console output plus the medians with their ranges and the ratios of the medians.
class RatioReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            // Single repetitions are passed over. No benchmark here sets a unit, so times come in
            // nanoseconds: 85000 is stored as 85.0 microseconds.
            if (run.run_type == Run::RT_Aggregate)
                m_figures[run.run_name.function_name][run.aggregate_name] =
                    run.GetAdjustedRealTime() / 1000.0;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // A benchmark left out by a command line filter has no entry, and operator[] then gives 0.
        // Without the bare median there is nothing to divide by, so the line is not printed. With
        // medians of 50, 75 and 200 the ratios are 1.50 and 4.00, both against the bare round
        // trip.
        const double bare = m_figures["BM_BareHttpRoundTrip"]["median"];
        const double client = m_figures["BM_NetConnectionTrivialEndpoint"]["median"];
        const double call = m_figures["BM_NetConnectionCall"]["median"];
        if (bare <= 0)
            return;
        std::printf(
            "median bare HTTP %s; NetConnection to a trivial endpoint %s (ratio %.2f); "
            "NetConnection to the real server %s (ratio %.2f)\n",
            text("BM_BareHttpRoundTrip").c_str(), text("BM_NetConnectionTrivialEndpoint").c_str(),
            client / bare, text("BM_NetConnectionCall").c_str(), call / bare);
    }

private:
    std::string text(const std::string &name)
    {
        std::map<std::string, double> &f = m_figures[name];
        char line[96];
        std::snprintf(line, sizeof line, "%.1f us [%.1f-%.1f]", f["median"], f["min"], f["max"]);
        return line;
    }

    // Microseconds, by benchmark function name and then by aggregate name.
    std::map<std::string, std::map<std::string, double>> m_figures;
};

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The parts alternate in random order, so drift of the machine falls on all of them.
    std::vector<char *> args(argv, argv + argc);
    // Appended after the caller's arguments, so it is read last and wins over the same flag given
    // there. args holds a pointer into this string, which must therefore outlive Initialize().
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.push_back(interleave.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
