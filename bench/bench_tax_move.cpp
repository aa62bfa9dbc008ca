// A move to another tax on the main screen costs one getImpostoGeral. This compares its
// answers, interleaved call by call in one run: the whole answer (the three levels and the
// four code tables, as a caller that sends no version gets it), with the tables read from
// the database again (as before they were kept in memory) and from memory, and the answer
// for a caller whose code tables are current (the levels, four nulls and the version).
//   server: the request handled in this process (parse, transaction, reads, JSON), no HTTP;
//   round trip: NetConnection to the real server over loopback, the reply parsed to values.
// Prints the medians with their range and the bytes of each answer's body.
//
// The database is a fresh SQLite file with the demo data, or, with FISCAL_BENCH_DATABASE set
// to a PostgreSQL URL, that (empty) database, seeded with the demo data first.

#include "frame/core/NetConnection.h"
#include "frame/core/Settings.h"
#include "frame/wire/Rpc.h"
#include "server/database/Connection.h"
#include "server/database/WorkerConnections.h"
#include "server/rpc/RpcHandler.h"
#include "support/BenchMain.h"
#include "support/BenchServer.h"
#include "support/DemoDatabase.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const frame::ValueList kTaxMove{u"0000000001"_s, u"01"_s, u"T"_s, u"N"_s};

DemoDatabase &database()
{
    static DemoDatabase db;
    return db;
}

// Durations of one side, in microseconds.
struct Side
{
    const char *name = "";
    std::vector<double> us{};
    qsizetype bytes = 0;

    double median() const
    {
        std::vector<double> sorted = us;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        return n == 0 ? 0 : (n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2);
    }
    double least() const { return us.empty() ? 0 : *std::min_element(us.begin(), us.end()); }
    double most() const { return us.empty() ? 0 : *std::max_element(us.begin(), us.end()); }
};

double timed(const std::function<void()> &call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

void report(benchmark::State &state, const char *what, std::initializer_list<const Side *> sides)
{
    std::printf("%s, %zu calls each, medians [range]:\n", what, (*sides.begin())->us.size());
    const double first = (*sides.begin())->median();
    for (const Side *side : sides) {
        state.counters[std::string(side->name) + "_us"] = side->median();
        std::printf("  %-34s %6.0f us [%.0f-%.0f]  ratio %.2f", side->name, side->median(),
                    side->least(), side->most(), side->median() / first);
        if (side->bytes > 0)
            std::printf("  %lld bytes", static_cast<long long>(side->bytes));
        std::printf("\n");
    }
}

// A connection of this thread of its own, beside the server's.

// The code table version the server gives now, asked for as a first-time caller does.
QString currentVersion(const server::RpcHandler &handler)
{
    frame::ValueList args = kTaxMove;
    args.append(frame::Value(QString()));
    const server::RpcOutcome outcome =
        handler.handle(frame::rpc::writeRequest(1, u"getImpostoGeral"_s, args), u"bench"_s);
    const frame::rpc::Reply reply = frame::rpc::parseReply(outcome.body);
    const frame::ValueList answer = reply.result.toArray();
    if (!reply.ok || answer.size() != 9 || answer.at(8).toString().isEmpty())
        throw std::runtime_error("getImpostoGeral gave no code table version");
    return answer.at(8).toString();
}

void BM_TaxMoveServer(benchmark::State &state)
{
    server::MethodTable table;
    server::registerMethods(table);
    server::WorkerConnections connections(database().url());
    const server::RpcHandler handler(table, connections);
    const QByteArray wholeRequest = frame::rpc::writeRequest(2, u"getImpostoGeral"_s, kTaxMove);
    const auto currentRequest = [&handler] {
        frame::ValueList withVersion = kTaxMove;
        withVersion.append(frame::Value(currentVersion(handler)));
        return frame::rpc::writeRequest(3, u"getImpostoGeral"_s, withVersion);
    };

    // Moving the counter between calls makes the server read the tables again, as every
    // call did before they were kept in memory.
    const std::unique_ptr<sql::Connection> other = database().url().connect();
    const auto moveCounter = [&] {
        if (other->run(u"UPDATE VERSAOLISTAS SET NRVERSAO = NRVERSAO + 1"_s).rowsAffected() != 1)
            state.SkipWithError("the counter did not move");
    };

    Side reread{"whole, tables read again"}, whole{"whole, tables from memory"},
        current{"code tables current"};
    const auto handle = [&](Side &side, const QByteArray &request) {
        side.us.push_back(
            timed([&] { side.bytes = handler.handle(request, u"bench"_s).body.size(); }));
    };
    for (auto _ : state) {
        moveCounter();
        handle(reread, wholeRequest);
        handle(whole, wholeRequest);
        handle(current, currentRequest());  // the version the counter moved to
    }
    report(state, "server", {&reread, &whole, &current});
}

void BM_TaxMoveRoundTrip(benchmark::State &state)
{
    BenchServer server(database().url());
    frame::Settings::setValue(u"server/url"_s, u"127.0.0.1"_s);
    frame::Settings::setValue(u"server/port"_s, server.port());
    frame::Settings::setValue(u"server/token"_s, u"bench-token"_s);
    frame::NetConnection net;
    net.connect();
    frame::ValueList withVersion = kTaxMove;
    withVersion.append(frame::Value(QString()));
    withVersion[4] = net.call(u"getImpostoGeral"_s, withVersion).value.toArray().value(8);

    Side whole{"whole, tables from memory"}, current{"code tables current"};
    const auto call = [&](const frame::ValueList &args) {
        const frame::ServerResult result = net.call(u"getImpostoGeral"_s, args);
        if (result.isError || result.value.toArray().size() < 8)
            state.SkipWithError("getImpostoGeral failed");
        benchmark::DoNotOptimize(result);
    };
    for (auto _ : state) {
        whole.us.push_back(timed([&] { call(kTaxMove); }));
        current.us.push_back(timed([&] { call(withVersion); }));
    }
    net.disconnect();
    report(state, "round trip", {&whole, &current});
}

BENCHMARK(BM_TaxMoveServer)->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TaxMoveRoundTrip)->Iterations(400)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
