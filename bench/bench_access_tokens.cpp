// What the per-user access tokens cost a request: the front's userFor() (from memory) with
// 1 and 16 threads, for a stored token, the start token and unknown tokens; the check of
// a stored token inside the request's transaction; and a whole call with a stored token
// against the same call with the start token (which skips that check), interleaved in
// batches so both sides see the same machine. Prints the medians, their ranges and ratio.
// On a SQLite file of its own, or on the (empty) database FISCAL_BENCH_DATABASE names, as
// fiscal-server's --database does.

#include "server/DatabaseSetup.h"
#include "server/database/AccessTokenStore.h"
#include "server/database/Connection.h"
#include "server/database/Transaction.h"
#include "server/transport/AccessToken.h"
#include "server/transport/AccessTokens.h"
#include "support/BenchMain.h"
#include "support/BenchServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kStoredUsers = 1000;
const QByteArray kStartToken = QByteArrayLiteral("bench-token");

// A database holding kStoredUsers live tokens, one per user.
struct TokenDatabase
{
    QTemporaryDir dir;
    server::DatabaseUrl url;
    QList<QByteArray> tokens;

    TokenDatabase()
    {
        if (const QString given = qEnvironmentVariable("FISCAL_BENCH_DATABASE"); !given.isEmpty())
            url = server::DatabaseUrl::parse(given);
        else
            url.path = dir.filePath(u"tokens.sqlite"_s);
        server::prepareDatabase(url, QString());
        const std::unique_ptr<sql::Connection> db = url.connect();
        sql::Transaction tx(*db, true);
        for (int i = 0; i < kStoredUsers; ++i) {
            tokens.append(server::newAccessToken());
            server::tokenstore::add(*db, server::tokenHash(tokens.last()), u"usuario-%1"_s.arg(i));
        }
        tx.commit();
    }
};

TokenDatabase &database()
{
    static TokenDatabase db;
    return db;
}

server::AccessTokens &accessTokens()
{
    static server::AccessTokens tokens = [] {
        server::AccessTokens::Options options{kStartToken, u"inicio"_s};
        return server::AccessTokens(database().url, options);
    }();
    static const bool loaded = tokens.loadAtStart();
    (void)loaded;
    return tokens;
}

void userForLoop(benchmark::State &state, const QByteArray &header)
{
    server::AccessTokens &tokens = accessTokens();
    for (auto _ : state) {
        const std::optional<QString> user = tokens.userFor(header);
        benchmark::DoNotOptimize(user);
    }
}

void BM_UserForStoredToken(benchmark::State &state)
{
    userForLoop(state, "Bearer " + database().tokens.at(kStoredUsers / 2));
}

void BM_UserForStartToken(benchmark::State &state)
{
    userForLoop(state, "Bearer " + kStartToken);
}

// Unknown tokens: after the first reload they wait only for the throttle's lock.
void BM_UserForUnknownToken(benchmark::State &state)
{
    userForLoop(state, "Bearer " + server::newAccessToken());
}

// The lookup a stored token's request makes in its transaction.
void BM_StillValidInTransaction(benchmark::State &state)
{
    server::AccessTokens &tokens = accessTokens();
    const QByteArray header = "Bearer " + database().tokens.first();
    const std::unique_ptr<sql::Connection> db = database().url.connect();
    sql::Transaction tx(*db);
    for (auto _ : state) {
        const bool valid = tokens.stillValid(*db, header);
        benchmark::DoNotOptimize(valid);
    }
    tx.commit();
}

BENCHMARK(BM_UserForStoredToken)->Threads(1)->Threads(16)->UseRealTime();
BENCHMARK(BM_UserForStartToken)->Threads(1)->Threads(16)->UseRealTime();
BENCHMARK(BM_UserForUnknownToken)->Threads(16)->UseRealTime();
BENCHMARK(BM_StillValidInTransaction);

struct Spread
{
    double median, low, high;
};

Spread spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.at(values.size() / 2), values.front(), values.back()};
}

// Mean microseconds of `calls` getParametros calls on one keep-alive connection.
double batch(httplib::Client &client, int calls)
{
    const std::string body = R"({"jsonrpc":"2.0","id":1,"method":"getParametros","params":[]})";
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i) {
        const auto result =
            client.Post("/rpc/Vtr80900.rdmParamFiscCent", body, "application/json; charset=utf-8");
        if (!result || result->status != 200)
            std::fprintf(stderr, "call failed\n");
    }
    return double(timer.nsecsElapsed()) / 1000.0 / calls;
}

std::unique_ptr<httplib::Client> clientWith(int port, const QByteArray &token)
{
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
    client->set_bearer_token_auth(token.toStdString());
    return client;
}

void compareWholeCalls()
{
    BenchServer served(database().url);
    auto start = clientWith(served.port(), kStartToken);
    auto stored = clientWith(served.port(), database().tokens.at(7));
    batch(*start, 200);  // warm both connections and the server's statements
    batch(*stored, 200);
    std::vector<double> startTimes, storedTimes;
    for (int round = 0; round < 21; ++round) {
        startTimes.push_back(batch(*start, 300));
        storedTimes.push_back(batch(*stored, 300));
    }
    start->stop();
    stored->stop();
    const Spread a = spread(startTimes);
    const Spread b = spread(storedTimes);
    std::printf(
        "getParametros, start token: median %.1f us (%.1f-%.1f); stored token: median "
        "%.1f us (%.1f-%.1f); ratio %.2f\n",
        a.median, a.low, a.high, b.median, b.low, b.high, b.median / a.median);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv, {.report = compareWholeCalls});
}
