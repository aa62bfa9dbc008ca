// Replicating one NCM record (with its message) to 1,000 NCM codes: one setReplicaImpostoNCM
// handled by the server in this process (parse, transaction, the overlap check of every
// target, the inserts and their audit rows, commit), no HTTP. The copies are removed between
// runs, outside the timing, so every run writes all of them. Prints the median with its range.
//
// The database is a fresh SQLite file with the demo data, or, with FISCAL_BENCH_DATABASE set
// to a PostgreSQL URL, that (empty) database, seeded with the demo data first.

#include "frame/wire/KeyList.h"
#include "frame/wire/Rpc.h"
#include "server/database/Connection.h"
#include "server/database/WorkerConnections.h"
#include "server/methods/Methods.h"
#include "server/rpc/MethodTable.h"
#include "server/rpc/RpcHandler.h"
#include "support/BenchMain.h"
#include "support/DemoDatabase.h"
#include "support/Samples.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kTargets = 1000;
const QString kRule = u"0000000001"_s;
const QString kTax = u"01"_s;

struct Source
{
    QString ncm;
    QString sequence;
};

Source sourceRecord(sql::Connection &db)
{
    sql::Rows q = db.run(
        u"SELECT CDCLASFISC, NRSEQDADOSFISC FROM DADOSFISCNCM WHERE "
        u"CDREGRAFISC = ? AND CDIMPOSTO = ? ORDER BY NRSEQDADOSFISC"_s,
        {kRule, kTax});
    if (!q.next())
        return {};
    return {q.text(0), q.text(1)};
}

// NCM codes where the rule has no record yet.
QStringList freeTargets(sql::Connection &db)
{
    sql::Rows q = db.run(
        u"SELECT CDCLASFISC FROM CLASFISC WHERE CDCLASFISC NOT IN (SELECT "
        u"CDCLASFISC FROM DADOSFISCNCM WHERE CDREGRAFISC = ?) ORDER BY "
        u"CDCLASFISC"_s,
        {kRule});
    QStringList codes;
    while (codes.size() < kTargets && q.next())
        codes.append(q.text(0));
    return codes;
}

void removeCopies(sql::Connection &db, const QString &lastBefore)
{
    db.run(u"DELETE FROM MENSDADOSFISC WHERE CDREGRAFISC = ? AND NRSEQDADOSFISC > ?"_s,
           {kRule, lastBefore});
    db.run(u"DELETE FROM DADOSFISCNCM WHERE CDREGRAFISC = ? AND NRSEQDADOSFISC > ?"_s,
           {kRule, lastBefore});
}

void BM_ReplicateToThousandNcms(benchmark::State &state)
{
    const DemoDatabase database;
    server::MethodTable table;
    server::registerMethods(table);
    server::WorkerConnections connections(database.url());
    const server::RpcHandler handler(table, connections);
    const std::unique_ptr<sql::Connection> db = database.url().connect();

    const Source source = sourceRecord(*db);
    const QStringList targets = freeTargets(*db);
    if (source.sequence.isEmpty() || targets.size() < kTargets) {
        state.SkipWithError("the demo data has no NCM record or too few NCM codes");
        return;
    }
    const QString lastBefore = [&db] {
        // Read and let go, so this connection holds no snapshot while the server writes.
        sql::Rows last = db->run(u"SELECT MAX(NRSEQDADOSFISC) FROM DADOSFISCNCM"_s);
        return last.next() ? last.text(0) : QString();
    }();
    const QByteArray request = frame::rpc::writeRequest(
        1, u"setReplicaImpostoNCM"_s,
        {kRule, kTax, source.ncm, source.sequence, frame::joinKeyList(targets)});

    Samples samples;
    for (auto _ : state) {
        frame::rpc::Reply reply;
        samples.time(
            [&] { reply = frame::rpc::parseReply(handler.handle(request, u"bench"_s).body); });
        const QList<frame::Value> outcome = reply.result.toArray();
        if (!reply.ok || outcome.value(0).toDouble() != kTargets) {
            state.SkipWithError(qPrintable(u"replication failed: "_s + reply.message));
            return;
        }
        removeCopies(*db, lastBefore);
    }
    state.counters["median_ms"] = samples.median();
    std::printf("%s, replication to %d NCM codes: %s\n",
                database.url().path.isEmpty() ? "PostgreSQL" : "SQLite", kTargets,
                samples.summary().c_str());
}

BENCHMARK(BM_ReplicateToThousandNcms)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
