#include "ReadsFixture.h"

#include "db/ListVersion.h"
#include "frame/wire/Json.h"
#include "server/database/Transaction.h"
#include "server/lists/ConstantLists.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// getImpostoGeral's code tables (elements 4 to 7) come from the server's memory; with the
// version the caller holds as a fifth argument they are left out while that version is
// current, and sent again, with a new version, once any writer changed one of them.

using namespace Qt::StringLiterals;

namespace {

const QString kSales = u"0000000001"_s;
constexpr qsizetype kFirstTable = 4;
constexpr qsizetype kVersion = 8;

class CodeTableVersionTest : public ReadsTest
{
protected:
    static frame::ValueList params(const frame::Value &held = {})
    {
        frame::ValueList p{kSales, u"01"_s, u"T"_s, u"N"_s};
        if (!held.isNull())
            p.append(held);
        return p;
    }

    frame::ValueList general(testsupport::RawClient &client, const QString &held)
    {
        const frame::rpc::Reply reply = client.call(u"getImpostoGeral"_s, params(held));
        EXPECT_TRUE(reply.ok) << qPrintable(reply.message);
        return reply.result.toArray();
    }
    frame::ValueList general(const QString &held) { return general(client(), held); }

    testsupport::RawClient &client()
    {
        if (!m_client)
            m_client = std::make_unique<testsupport::RawClient>(port());
        return *m_client;
    }

    // The version an answer carries; the call must have sent one.
    static QString versionOf(const frame::ValueList &answer)
    {
        EXPECT_EQ(answer.size(), kVersion + 1);
        return answer.value(kVersion).toString();
    }

    static bool tablesLeftOut(const frame::ValueList &answer)
    {
        for (qsizetype i = kFirstTable; i < kVersion; ++i) {
            if (!answer.value(i).isNull())
                return false;
        }
        return answer.size() > kVersion;
    }

    // Each table's rows as the answer carries them (the four must all be there).
    QList<qsizetype> tableSizes(const frame::ValueList &answer)
    {
        QList<qsizetype> sizes;
        for (qsizetype i = kFirstTable; i < kVersion; ++i)
            sizes.append(packetAt(answer, i).rows.size());
        return sizes;
    }

    QList<qsizetype> storedSizes()
    {
        QList<qsizetype> sizes;
        for (const char *table : {"ENQLEGALIPI", "CEST", "BENEFFISCAL", "CLASSTRIB"})
            sizes.append(count(QString::fromLatin1(table)));
        return sizes;
    }

    void TearDown() override
    {
        m_client.reset();  // a keep-alive client holds the server's stop
        ReadsTest::TearDown();
    }

private:
    std::unique_ptr<testsupport::RawClient> m_client;
};

// Without the fifth argument the answer is the one every caller got before: "S", the three
// levels and the four tables, and exactly the bytes the writer makes of those values.
TEST_P(CodeTableVersionTest, WithoutAVersionTheAnswerIsWhole)
{
    for (int call = 0; call < 2; ++call) {  // the second one from memory
        SCOPED_TRACE(call);
        const QByteArray request = frame::rpc::writeRequest(41, u"getImpostoGeral"_s, params());
        const testsupport::HttpReply http = client().post(request);
        ASSERT_EQ(http.status, 200);
        const frame::rpc::Reply reply = frame::rpc::parseReply(http.body);
        ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
        const frame::ValueList answer = reply.result.toArray();
        ASSERT_EQ(answer.size(), 8);
        EXPECT_EQ(answer[0].toString(), u"S"_s);
        EXPECT_EQ(tableSizes(answer), storedSizes());
        EXPECT_EQ(http.body, frame::rpc::writeResult(reply.id, reply.result));
    }
}

TEST_P(CodeTableVersionTest, CurrentVersionLeavesTheTablesOut)
{
    const frame::ValueList first = general(QString());  // holds none yet
    const QString version = versionOf(first);
    ASSERT_FALSE(version.isEmpty());
    EXPECT_EQ(tableSizes(first), storedSizes());

    const frame::ValueList again = general(version);
    EXPECT_TRUE(tablesLeftOut(again));
    EXPECT_EQ(versionOf(again), version);
    // The levels still come whole.
    EXPECT_EQ(column(packetAt(again, 1), "VRALIQUOTA"), list({"18", "12"}));
    EXPECT_EQ(packetAt(again, 2).rows.size(), 1);

    // A version the server never gave is not current: the tables come.
    for (const QString &other : QStringList{u"0"_s, version + u"9"_s, u"x"_s}) {
        SCOPED_TRACE(other.toStdString());
        const frame::ValueList answer = general(other);
        EXPECT_EQ(tableSizes(answer), storedSizes());
        EXPECT_EQ(versionOf(answer), version);
    }
}

// Writes straight into the database, as another program of the suite would make them.
TEST_P(CodeTableVersionTest, AnyWriteOfATableSendsThemAgainWithANewVersion)
{
    struct Case
    {
        const char *table;
        QString statement;
        qsizetype element;
        qsizetype change;  // rows the statement adds (or removes)
    };
    const Case cases[] = {
        {"CEST", u"INSERT INTO CEST (CDCEST, DSCEST) VALUES ('9999999', 'Item de teste')"_s, 5, 1},
        {"ENQLEGALIPI",
         u"UPDATE ENQLEGALIPI SET DSENQLEGALIPI = 'Texto novo' WHERE CDENQLEGALIPI = "
         "(SELECT MIN(CDENQLEGALIPI) FROM ENQLEGALIPI)"_s,
         4, 0},
        {"CLASSTRIB",
         u"DELETE FROM CLASSTRIB WHERE CDCLASSTRIB = (SELECT MAX(CDCLASSTRIB) FROM CLASSTRIB)"_s, 7,
         -1},
        {"BENEFFISCAL",
         u"INSERT INTO BENEFFISCAL (NRSEQCODAJUSTE, SGESTADO, CDAJUSTE) VALUES (99999, 'SP', "
         "'SP99999999')"_s,
         6, 1},
    };
    QString version = versionOf(general(QString()));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        const qsizetype before = count(QString::fromLatin1(c.table));
        sql(c.statement);
        const frame::ValueList answer = general(version);
        ASSERT_FALSE(tablesLeftOut(answer));
        EXPECT_NE(versionOf(answer), version);
        EXPECT_EQ(tableSizes(answer), storedSizes());
        EXPECT_EQ(packetAt(answer, c.element).rows.size(), before + c.change);
        version = versionOf(answer);
        EXPECT_TRUE(tablesLeftOut(general(version)));  // and then current again
    }
    const frame::DataPacket frameworks = packetAt(general(QString()), 4);
    EXPECT_TRUE(column(frameworks, "DSENQLEGALIPI").contains(u"Texto novo"_s));
}

// The counter moves inside the writer's transaction: a write rolled back moves nothing.
TEST_P(CodeTableVersionTest, RolledBackWriteKeepsTheVersion)
{
    const QString version = versionOf(general(QString()));
    {
        const sql::Transaction written(db(), true);  // rolled back when it goes
        sql(u"INSERT INTO CEST (CDCEST, DSCEST) VALUES ('9999998', 'Desfeito')"_s);
    }
    const frame::ValueList answer = general(version);
    EXPECT_TRUE(tablesLeftOut(answer));
    EXPECT_EQ(versionOf(answer), version);
}

// Two servers on one database each keep their own copy; both follow a write.
TEST_P(CodeTableVersionTest, TwoServersOnOneDatabaseBothSeeTheChange)
{
    testsupport::ServerConfig config;
    config.prepare = false;
    testsupport::InProcessServer second(database().url(), testsupport::builtMethods(), config);
    testsupport::RawClient secondClient(second.port());

    const QString version = versionOf(general(QString()));
    EXPECT_EQ(versionOf(general(secondClient, QString())), version);
    EXPECT_TRUE(tablesLeftOut(general(secondClient, version)));

    sql(u"INSERT INTO CEST (CDCEST, DSCEST) VALUES ('9999997', 'Visto pelos dois')"_s);
    const qsizetype cest = count(u"CEST"_s);
    for (testsupport::RawClient *c : {&client(), &secondClient}) {
        const frame::ValueList answer = general(*c, version);
        ASSERT_FALSE(tablesLeftOut(answer));
        EXPECT_NE(versionOf(answer), version);
        EXPECT_EQ(packetAt(answer, 5).rows.size(), cest);
    }
}

// Callers on several workers while another program adds CEST codes: whether an answer
// brings the tables or says the caller's are current, the caller then holds every code
// committed before its call began.
TEST_P(CodeTableVersionTest, ConcurrentCallersNeverKeepOldTables)
{
    const qsizetype base = count(u"CEST"_s);
    std::atomic<int> committed{0};
    const auto caller = [&] {
        testsupport::RawClient own(port());
        QString held;
        qsizetype heldRows = -1;
        for (int call = 0; call < 30; ++call) {
            const int before = committed.load();
            const frame::ValueList answer = general(own, held);
            if (!tablesLeftOut(answer)) {
                heldRows = packetAt(answer, 5).rows.size();
                held = versionOf(answer);
            }
            EXPECT_EQ(versionOf(answer), held);
            EXPECT_GE(heldRows, base + before);
        }
    };
    std::vector<std::thread> callers;
    for (int i = 0; i < 4; ++i)
        callers.emplace_back(caller);
    for (int i = 0; i < 5; ++i) {
        sql(u"INSERT INTO CEST (CDCEST, DSCEST) VALUES (?, 'Concorrente')"_s,
            {u"999990%1"_s.arg(i)});
        committed.store(i + 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (std::thread &t : callers)
        t.join();
    EXPECT_EQ(packetAt(general(QString()), 5).rows.size(), base + 5);
}

// A database whose counter row is gone still answers right: the tables always come.
TEST_P(CodeTableVersionTest, WithoutTheCounterRowTheTablesAlwaysCome)
{
    sql(u"DELETE FROM VERSAOLISTAS"_s);
    const frame::ValueList answer = general(QString());
    EXPECT_EQ(versionOf(answer), QString());
    EXPECT_EQ(tableSizes(answer), storedSizes());
    EXPECT_EQ(tableSizes(general(QString())), storedSizes());
}

INSTANTIATE_FOR_BACKENDS(CodeTableVersionTest);

// The counter watches the table of every list the server keeps in memory.
TEST(ConstantListsTest, EveryListsTableMovesTheCounter)
{
    const QStringList watched = db::listVersionWatchedTables();
    for (const server::ConstantListDef &def : server::constantLists()) {
        EXPECT_FALSE(def.tables.isEmpty());
        for (const QString &table : def.tables)
            EXPECT_TRUE(watched.contains(table)) << table.toStdString();
    }
    for (qsizetype i = 0; i < server::constantLists().size(); ++i)
        EXPECT_EQ(qsizetype(server::constantLists().at(i).id), i);
}

}  // namespace
