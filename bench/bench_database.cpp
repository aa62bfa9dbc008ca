// The server's database work through the method layer (one worker's RPC handler, no HTTP):
// GetRegra of 10,000 rules, built whole and streamed into a sink, and over the HTTP front
// against echoing the same reply bytes; a 10,000-change SetRegra on PostgreSQL against the same
// delta on SQLite; getParametros per call. Each comparison runs its sides interleaved and prints
// medians with their range. PostgreSQL is measured when TEST_PG_HOST (TEST_PG_PORT, TEST_PG_USER)
// names a server.

#include "frame/wire/Rpc.h"
#include "server/database/WorkerConnections.h"
#include "server/methods/Methods.h"
#include "server/methods/MethodsRule.h"
#include "server/rpc/MethodTable.h"
#include "server/rpc/ReplySink.h"
#include "server/rpc/RpcHandler.h"
#include "support/BenchMain.h"
#include "support/BenchServer.h"
#include "support/Samples.h"
#include "support/ScratchPostgres.h"
#if __has_include("server/DatabaseSetup.h")
#include "server/DatabaseSetup.h"
#else
#include "server/DatabaseSetup.h"
#endif

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstdio>
#include <map>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Times single RPC calls against a database holding 10,000 extra rules, and compares the method
// layer, a real HTTP front and an echo server. The two Database objects are built on first use and
// shared by the benchmarks and the final report, so changes made by one benchmark are seen by
// whatever runs later. Each benchmark files its timings in g_samples under a descriptive name, and
// summary() looks the same names up again to print medians and ratios. After that, replyDigests()
// prints a hash of each read's reply, and a PostgreSQL scratch database is dropped last.
constexpr int kRules = 10000;
constexpr int kParameterCalls = 500;

// The code is padded to ten digits, so i = 0 gives "0000100000" and i = 9999 gives "0000109999".
// Only the name depends on the revision, so two revisions of one rule differ in that single field.
frame::Row ruleRow(int i, int revision)
{
    return {u"%1"_s.arg(100000 + i, 10, 10, QLatin1Char('0')),
            u"Regra %1 revisão %2"_s.arg(i).arg(revision),
            u"0000000001"_s,
            u"Mercadorias"_s,
            QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
            u"N"_s,
            u"Observação da regra %1"_s.arg(i),
            u"N"_s};
}

// One product's database with the demo data and kRules more rules, and the RPC handler a
// worker of the server runs requests with.
class Database
{
public:
    // Fills the database through the same SetRegra path that is measured later, as one delta of
    // kRules inserts at revision 0. The method table is filled before any request is handled, and
    // a failed insert throws out of the constructor.
    explicit Database(server::DatabaseUrl url) : m_url(std::move(url))
    {
        server::prepareDatabase(m_url, u"demo"_s);
        server::registerMethods(m_table);
        m_connections = std::make_unique<server::WorkerConnections>(m_url);
        m_rpc = std::make_unique<server::RpcHandler>(m_table, *m_connections);
        frame::DeltaPacket inserts{server::ruleFields(), {}};
        for (int i = 0; i < kRules; ++i)
            inserts.changes.append({frame::ChangeOp::Insert, {}, ruleRow(i, 0)});
        call(u"SetRegra"_s, {frame::Value::fromDelta(inserts)});
    }

    const server::DatabaseUrl &url() const { return m_url; }

    QByteArray call(const QString &method, const frame::ValueList &params)
    {
        return handle(frame::rpc::writeRequest(++m_id, method, params));
    }
    // The same call with its answer streamed into a sink that drops it, as the HTTP front
    // streams a long answer; the bytes it was given.
    qsizetype handleStreamed(const QByteArray &body)
    {
        // Counts the bytes and keeps none, so a streamed sample carries no cost for storing the
        // reply.
        class Dropping final : public server::ReplySink
        {
        public:
            void write(QByteArrayView bytes) override { size += bytes.size(); }
            qsizetype size = 0;
        } sink;
        const server::RpcOutcome outcome = m_rpc->handle(body, u"bench"_s, sink);
        if (outcome.code != 0)
            throw std::runtime_error(outcome.logDetail.toStdString());
        return sink.size;
    }
    // Any outcome code other than 0 becomes an exception, so a failing call ends the run instead
    // of being recorded as a quick sample.
    QByteArray handle(const QByteArray &body)
    {
        const server::RpcOutcome outcome = m_rpc->handle(body, u"bench"_s);
        if (outcome.code != 0)
            throw std::runtime_error(outcome.body.toStdString() + outcome.logDetail.toStdString());
        return outcome.body;
    }

    // Renames every added rule: the loaded rows of the last revision and the next one.
    QByteArray nextRevisionRequest()
    {
        // Each change carries the old row and the new one: on the first call rule 5 goes from
        // "Regra 5 revisão 0" to "Regra 5 revisão 1".
        frame::DeltaPacket updates{server::ruleFields(), {}};
        for (int i = 0; i < kRules; ++i)
            updates.changes.append(
                {frame::ChangeOp::Update, ruleRow(i, m_revision), ruleRow(i, m_revision + 1)});
        // The revision moves on when the request is built, not when it is handled. Each request
        // must therefore be handled once and in the order built, or the old rows of the next one
        // will not match what is stored.
        ++m_revision;
        return frame::rpc::writeRequest(++m_id, u"SetRegra"_s, {frame::Value::fromDelta(updates)});
    }

private:
    server::DatabaseUrl m_url;
    // The handler is built from the table and the connections, and members are destroyed in
    // reverse order, so it goes before both. Keep it declared after them.
    server::MethodTable m_table;
    std::unique_ptr<server::WorkerConnections> m_connections;
    std::unique_ptr<server::RpcHandler> m_rpc;
    qint64 m_id = 0;
    int m_revision = 0;
};

server::DatabaseUrl sqliteFile()
{
    // The directory must outlive the database file in it. It is fully constructed while sqlite()
    // is still initializing its own static, so at exit it is removed after that Database is
    // destroyed.
    static QTemporaryDir dir;
    server::DatabaseUrl url;
    url.path = dir.filePath(u"bench.sqlite"_s);
    return url;
}

server::DatabaseUrl freshPostgres()
{
    return scratchPostgres(u"fiscal_bench"_s);
}

bool havePostgres()
{
    return !qEnvironmentVariableIsEmpty("TEST_PG_HOST");
}

Database &sqlite()
{
    static Database db(sqliteFile());
    return db;
}

// The first call creates and fills the scratch database, so callers check havePostgres() before
// they come here.
Database &postgres()
{
    static Database db(freshPostgres());
    return db;
}

// A cpp-httplib endpoint that answers every call with the same bytes.
class EchoServer
{
public:
    explicit EchoServer(QByteArray reply) : m_reply(reply.toStdString())
    {
        m_http.set_tcp_nodelay(true);
        // A high limit keeps the server from closing the kept connection partway, which would add
        // a reconnect to some samples.
        m_http.set_keep_alive_max_count(1000000);
        m_http.Post("/rpc/Vtr80900.rdmParamFiscCent",
                    [this](const httplib::Request &, httplib::Response &res) {
                        res.set_content(m_reply, "application/json; charset=utf-8");
                    });
        // The same bytes in chunks of 64 KiB, as the server streams a long answer.
        m_http.Post("/chunked", [this](const httplib::Request &, httplib::Response &res) {
            // The provider is called again and again with the number of bytes already sent. A
            // reply of 150,000 bytes goes out as 65,536, 65,536 and 18,928 bytes, and the fourth
            // call finds the offset at the end and finishes. The end test comes first, so the
            // subtraction below it cannot wrap around.
            res.set_chunked_content_provider(
                "application/json; charset=utf-8", [this](size_t offset, httplib::DataSink &sink) {
                    if (offset >= m_reply.size()) {
                        sink.done();
                        return true;
                    }
                    const size_t size = std::min<size_t>(64 * 1024, m_reply.size() - offset);
                    sink.write(m_reply.data() + offset, size);
                    return true;
                });
        });
        // Binding comes before the thread starts, so the port is already known here. The
        // constructor then waits until the server is running, and a client may connect as soon as
        // it returns.
        m_port = m_http.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_http.listen_after_bind(); });
        while (!m_http.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes the listening call return, which lets join() finish. Destroying a thread that
    // is still joinable would terminate the program.
    ~EchoServer()
    {
        m_http.stop();
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    std::string m_reply;
    httplib::Server m_http;
    std::thread m_thread;
    int m_port = 0;
};

// Returns only after the whole body has been read, so a timed call covers the full transfer. A
// missing result or a status other than 200 throws.
std::string post(httplib::Client &client, const QByteArray &body,
                 const char *path = "/rpc/Vtr80900.rdmParamFiscCent")
{
    auto result = client.Post(path, body.toStdString(), "application/json; charset=utf-8");
    if (!result || result->status != 200)
        throw std::runtime_error("HTTP call failed");
    return result->body;
}

std::unique_ptr<httplib::Client> clientOf(int port)
{
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
    client->set_read_timeout(120, 0);
    client->set_bearer_token_auth("bench-token");
    return client;
}

// The keys are both the printed labels and the lookup names used by summary(). A key changed in
// only one place makes its ratio silently disappear.
std::map<std::string, Samples> g_samples;
std::map<std::string, double> g_bytes;

void BM_GetRegraOfTenThousandRules(benchmark::State &state)
{
    const QByteArray request = frame::rpc::writeRequest(1, u"GetRegra"_s, {u"T"_s, u""_s});
    // This call before the loop also builds the SQLite database if nothing has used it yet, which
    // keeps that setup out of the samples. Its reply is what the echo server sends back, so both
    // HTTP sides carry the same payload size.
    const QByteArray reply = sqlite().handle(request);
    g_bytes["GetRegra reply"] = double(reply.size());
    BenchServer http(sqlite().url());
    EchoServer echo(reply);
    auto toServer = clientOf(http.port());
    auto toEcho = clientOf(echo.port());
    // Every pass runs each variant once in turn, so a slow spell of the machine falls on all of
    // them and not on one side of a ratio.
    for (auto _ : state) {
        g_samples["GetRegra, SQLite, method layer"].time([&] { sqlite().handle(request); });
        g_samples["GetRegra, SQLite, method layer, CPU"].threadCpuTime(
            [&] { sqlite().handle(request); });
        g_samples["GetRegra, SQLite, method layer, streamed"].time(
            [&] { sqlite().handleStreamed(request); });
        if (havePostgres()) {
            g_samples["GetRegra, PostgreSQL, method layer"].time(
                [&] { postgres().handle(request); });
            g_samples["GetRegra, PostgreSQL, method layer, streamed"].time(
                [&] { postgres().handleStreamed(request); });
        }
        g_samples["GetRegra, SQLite, over HTTP"].time([&] { post(*toServer, request); });
        g_samples["echo of the same bytes over HTTP"].time([&] { post(*toEcho, request); });
        g_samples["echo of the same bytes over HTTP, chunked"].time(
            [&] { post(*toEcho, request, "/chunked"); });
    }
    toServer->stop();
    toEcho->stop();
}

// One call is too short to time well, so a sample covers kParameterCalls of them and summary()
// divides the median back to a single call.
void BM_GetParametrosPerCall(benchmark::State &state)
{
    const QByteArray request = frame::rpc::writeRequest(1, u"getParametros"_s, {});
    const auto calls = [&request](Database &db) {
        for (int i = 0; i < kParameterCalls; ++i)
            db.handle(request);
    };
    for (auto _ : state) {
        g_samples["getParametros x500, SQLite"].time([&] { calls(sqlite()); });
        g_samples["getParametros x500, SQLite, CPU"].threadCpuTime([&] { calls(sqlite()); });
        if (havePostgres())
            g_samples["getParametros x500, PostgreSQL"].time([&] { calls(postgres()); });
    }
}

// The requests are built outside the timed lambdas, so a sample holds the handling alone. Each
// database counts its own revisions, which is why each needs a request of its own.
void BM_SetRegraOfTenThousandChanges(benchmark::State &state)
{
    for (auto _ : state) {
        const QByteArray onSqlite = sqlite().nextRevisionRequest();
        g_samples["SetRegra 10,000 updates, SQLite"].time([&] { sqlite().handle(onSqlite); });
        if (havePostgres()) {
            const QByteArray onPostgres = postgres().nextRevisionRequest();
            g_samples["SetRegra 10,000 updates, PostgreSQL"].time(
                [&] { postgres().handle(onPostgres); });
        }
    }
}

BENCHMARK(BM_GetRegraOfTenThousandRules)->Iterations(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetParametrosPerCall)->Iterations(9)->Unit(benchmark::kMillisecond);
// Fixed iteration counts also fix how many revisions are written. The stored rule names contain
// the revision, so digests of replies with those names compare only between runs that made the
// same number of rounds.
BENCHMARK(BM_SetRegraOfTenThousandChanges)->Iterations(5)->Unit(benchmark::kMillisecond);

// The replies of the reads, by digest: the same data must give the same bytes in every
// build (dates, doubles, cut strings and field order included).
void replyDigests(const char *product, Database &db)
{
    struct Read
    {
        const char *method;
        QStringList args;
    };
    const Read reads[] = {
        {"GetRegra", {u"T"_s, u""_s}},
        {"getImpostoGeral", {u"0000000001"_s, u"01"_s, u"T"_s, u"T"_s}},
        {"getImpostos", {u"0000000001"_s, u"T"_s, u"0000000001"_s, u"T"_s}},
        {"getCFOP", {u"0000000001"_s, u"T"_s}},
        {"getVinculoFisRegra", {u"0000000001"_s}},
        {"getParamCST", {u"T"_s}},
        {"getConsultaErroRegra", {u"0000000005"_s}},
    };
    for (const Read &read : reads) {
        frame::ValueList params;
        for (const QString &arg : read.args)
            params.append(arg);
        // Each call takes the next request id, and a JSON-RPC answer repeats the id of its
        // request. After the constructor's call and five SetRegra rounds the reads use ids 7 to
        // 13, so adding or moving a read changes the digests that follow it.
        const QByteArray reply = db.call(QLatin1String(read.method), params);
        std::printf("%-10s %-22s %8lld bytes, sha1 %s\n", product, read.method,
                    qlonglong(reply.size()),
                    QCryptographicHash::hash(reply, QCryptographicHash::Sha1).toHex().constData());
    }
}

// Prints median a over median b, or nothing when either was not measured, as with PostgreSQL
// absent or a benchmark filtered out. Testing count() first also keeps operator[] from adding
// empty entries to the map.
void ratio(const char *what, const std::string &a, const std::string &b)
{
    if (!g_samples.count(a) || !g_samples.count(b) || g_samples[b].median() <= 0)
        return;
    std::printf("%s: %.2f\n", what, g_samples[a].median() / g_samples[b].median());
}

void summary()
{
    std::printf("\n");
    for (const auto &[name, samples] : g_samples)
        std::printf("%-40s %s\n", name.c_str(), samples.summary().c_str());
    for (const auto &[name, bytes] : g_bytes)
        std::printf("%-40s %.0f bytes\n", name.c_str(), bytes);
    ratio("GetRegra over HTTP / echo of the same bytes", "GetRegra, SQLite, over HTTP",
          "echo of the same bytes over HTTP");
    ratio("GetRegra over HTTP / chunked echo of the same bytes", "GetRegra, SQLite, over HTTP",
          "echo of the same bytes over HTTP, chunked");
    ratio("GetRegra method layer (SQLite) / echo of the same bytes",
          "GetRegra, SQLite, method layer", "echo of the same bytes over HTTP");
    ratio("GetRegra method layer streamed (SQLite) / echo of the same bytes",
          "GetRegra, SQLite, method layer, streamed", "echo of the same bytes over HTTP");
    ratio("SetRegra 10,000 updates, PostgreSQL / SQLite", "SetRegra 10,000 updates, PostgreSQL",
          "SetRegra 10,000 updates, SQLite");
    // Picks the names starting with "getParametros". Medians are in milliseconds, so a median of
    // 100 for the 500 calls prints as 200.0 us per call.
    for (const auto &[name, samples] : g_samples) {
        if (name.rfind("getParametros", 0) == 0)
            std::printf("%s per call: %.1f us (median)\n", name.c_str(),
                        samples.median() * 1000.0 / kParameterCalls);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv, {.report = [] {
                             summary();
                             replyDigests("SQLite", sqlite());
                             if (havePostgres())
                                 replyDigests("PostgreSQL", postgres());
                             // Dropping comes last because the digests still read from this
                             // database.
                             if (havePostgres())
                                 dropScratchPostgres(postgres().url());
                         }});
}
