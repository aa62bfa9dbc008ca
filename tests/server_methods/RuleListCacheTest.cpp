// GetRegra's whole list, and its pages, answered from the copy the server keeps in memory:
// the same bytes the query gives, and never older than what the request's own transaction
// sees, whoever wrote the rules or their tax groups' names.
#include "RuleFixture.h"

#include "db/RuleListVersion.h"
#include "frame/wire/Rpc.h"
#include "server/database/Transaction.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct ListForm
{
    const char *name;
    frame::ValueList params;
};

// Every form the kept list answers, and what the query must give alike.
std::vector<ListForm> listForms()
{
    const auto page = [](const char *after, int size) {
        return frame::ValueList{u"T"_s, QString(), QString::fromLatin1(after),
                                frame::Value::fromInt32(size)};
    };
    return {
        {"whole list", {u"T"_s, QString()}},
        {"whole list, empty key", {u"T"_s, QString(), QString()}},
        {"first page", page("", 2)},
        {"middle page", page("0000000001", 1)},
        {"page past the end", page("0000000002", 50)},
        {"after the last rule", page("0000000003", 5)},
        {"rest after a key", {u"T"_s, QString(), u"0000000002"_s}},
    };
}

class RuleListCacheTest : public RuleMethodsTest
{
protected:
    QByteArray answer(testsupport::RawClient &client, const frame::ValueList &params)
    {
        const testsupport::HttpReply reply =
            client.post(frame::rpc::writeRequest(5, u"GetRegra"_s, params));
        EXPECT_EQ(reply.status, 200);
        EXPECT_TRUE(frame::rpc::parseReply(reply.body).ok) << reply.body.left(300).toStdString();
        return reply.body;
    }
    QByteArray answer(const frame::ValueList &params) { return answer(client(), params); }

    // The answer the query gives: without the counter's row nothing is kept. The row comes
    // back with a number of its own, so the next answer reads the list again.
    QByteArray queried(const frame::ValueList &params)
    {
        const qint64 counter = value(db::ruleListVersionQuery()).toLongLong();
        sql(u"DELETE FROM VERSAOREGRAS"_s);
        const QByteArray bytes = answer(params);
        sql(u"INSERT INTO VERSAOREGRAS (CDVERSAO, NRVERSAO) VALUES ('1', ?)"_s, {counter + 1000});
        return bytes;
    }

    // Every form, kept and queried: equal bytes.
    void expectKeptEqualsQueried()
    {
        for (const ListForm &form : listForms()) {
            SCOPED_TRACE(form.name);
            answer(form.params);  // fills the copy at the current counter
            const QByteArray kept = answer(form.params);
            EXPECT_EQ(kept, queried(form.params));
        }
    }

    testsupport::RawClient &client()
    {
        if (!m_client)
            m_client = std::make_unique<testsupport::RawClient>(port());
        return *m_client;
    }

    void TearDown() override
    {
        m_client.reset();  // a keep-alive client holds the server's stop
        RuleMethodsTest::TearDown();
    }

private:
    std::unique_ptr<testsupport::RawClient> m_client;
};

TEST_P(RuleListCacheTest, KeptAnswersAreTheQuerysBytes)
{
    expectKeptEqualsQueried();
    // A name of accented letters to its field's full size, a NULL date and a rule with no group.
    sql(u"UPDATE REGRAFISCAL SET NMREGRAFISC = ?, DTVALREGRAFISC = NULL, CDGRUPIMPOSTO = NULL "
        u"WHERE CDREGRAFISC = '0000000002'"_s,
        {QString(50, u'ç')});
    expectKeptEqualsQueried();
}

// Writes straight into the database, as another program or another server makes them: the
// next answer shows each, and is again what the query gives.
TEST_P(RuleListCacheTest, AnyWriteOfTheRulesOrTheirGroupsIsSeen)
{
    struct Case
    {
        const char *name;
        QString statement;
    };
    const Case cases[] = {
        {"rule added",
         u"INSERT INTO REGRAFISCAL (CDREGRAFISC, NMREGRAFISC, CDGRUPIMPOSTO) VALUES "
         u"('0000000009', 'Nova', '0000000002')"_s},
        {"rule renamed",
         u"UPDATE REGRAFISCAL SET NMREGRAFISC = 'Outra' WHERE CDREGRAFISC = "
         u"'0000000001'"_s},
        {"rule status refreshed", u"UPDATE REGRAFISCAL SET IDATIVREGRAFISC = 'N'"_s},
        {"rule removed", u"DELETE FROM REGRAFISCAL WHERE CDREGRAFISC = '0000000002'"_s},
        {"group renamed",
         u"UPDATE AGRUPIMPOSTOS SET NMGRUPIMPOSTO = 'Bens' WHERE CDGRUPIMPOSTO = '0000000001'"_s},
        {"group removed", u"DELETE FROM AGRUPIMPOSTOS WHERE CDGRUPIMPOSTO = '0000000002'"_s},
        {"group added back", u"INSERT INTO AGRUPIMPOSTOS VALUES ('0000000002', 'Serviços')"_s},
    };
    const frame::ValueList whole{u"T"_s, QString()};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = answer(whole);
        ASSERT_EQ(answer(whole), before);  // from memory now
        sql(c.statement);
        const QByteArray after = answer(whole);
        EXPECT_NE(after, before);
        EXPECT_EQ(after, queried(whole));
    }
}

// A save through the server, one through another server on the same database, and one
// rolled back: each server's copy follows the committed ones only.
TEST_P(RuleListCacheTest, SavesThroughEitherServerAreSeenByBoth)
{
    testsupport::ServerConfig config;
    config.prepare = false;
    testsupport::InProcessServer second(database().url(), testsupport::builtMethods(), config);
    testsupport::RawClient secondClient(second.port());
    const frame::ValueList whole{u"T"_s, QString()};
    const auto names = [&](testsupport::RawClient &c) {
        return column(frame::rpc::parseReply(answer(c, whole)).result.toPacket(), "NMREGRAFISC");
    };
    const QStringList three{u"Vendas"_s, u"Compras"_s, u"Serviços"_s};
    EXPECT_EQ(names(client()), three);
    EXPECT_EQ(names(secondClient), names(client()));

    ASSERT_TRUE(setRegra({insert(ruleRow(u"0000000004"_s, u"Devoluções"_s))}).ok);
    const QStringList four = QStringList{u"Vendas"_s, u"Compras"_s, u"Serviços"_s, u"Devoluções"_s};
    EXPECT_EQ(names(secondClient), four);
    EXPECT_EQ(names(client()), four);

    frame::DeltaPacket removal{server::ruleFields(), {}};
    removal.changes.append(remove(ruleRow(u"0000000004"_s, u"Devoluções"_s)));
    testsupport::RawClient viaSecond(second.port());
    const frame::rpc::Reply removed =
        viaSecond.call(u"SetRegra"_s, {frame::Value::fromDelta(removal)});
    ASSERT_TRUE(removed.ok) << qPrintable(removed.message);
    EXPECT_EQ(names(client()), three);

    {
        const sql::Transaction undone(db(), true);  // rolled back when it goes
        sql(u"UPDATE REGRAFISCAL SET NMREGRAFISC = 'Desfeita'"_s);
    }
    EXPECT_EQ(names(client()), three);
    EXPECT_EQ(answer(whole), queried(whole));
}

// The counter moves with every committed write of a watched table, in the writer's
// transaction, and with nothing else.
TEST_P(RuleListCacheTest, TheCounterFollowsCommittedWritesOfTheWatchedTablesOnly)
{
    const auto counter = [&] { return value(db::ruleListVersionQuery()).toLongLong(); };
    const struct
    {
        const char *statement;
        bool moves;
    } cases[] = {
        {"INSERT INTO REGRAFISCAL (CDREGRAFISC) VALUES ('0000000008')", true},
        {"UPDATE REGRAFISCAL SET DSMENSREGRAFISC = 'x' WHERE CDREGRAFISC = '0000000008'", true},
        {"DELETE FROM REGRAFISCAL WHERE CDREGRAFISC = '0000000008'", true},
        {"INSERT INTO AGRUPIMPOSTOS VALUES ('0000000009', 'Outro')", true},
        {"UPDATE AGRUPIMPOSTOS SET NMGRUPIMPOSTO = 'Mais' WHERE CDGRUPIMPOSTO = '0000000009'",
         true},
        {"DELETE FROM AGRUPIMPOSTOS WHERE CDGRUPIMPOSTO = '0000000009'", true},
        {"INSERT INTO CEST (CDCEST, DSCEST) VALUES ('0100100', 'Teste')", false},
        {"UPDATE IMPOSTOREGRA SET IDIMPOBRIGREGRA = 'N'", false},
        {"UPDATE PARAMETROS SET DTATUAL = NULL", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.statement);
        const qint64 before = counter();
        sql(QString::fromLatin1(c.statement));
        EXPECT_EQ(counter() > before, c.moves);
    }
    const qint64 before = counter();
    {
        const sql::Transaction undone(db(), true);
        sql(u"UPDATE REGRAFISCAL SET NMREGRAFISC = 'Desfeita'"_s);
    }
    EXPECT_EQ(counter(), before);
    {
        sql::Transaction several(db(), true);
        for (const char *code : {"0000000011", "0000000012", "0000000013"})
            sql(u"INSERT INTO REGRAFISCAL (CDREGRAFISC) VALUES (?)"_s, {QString::fromLatin1(code)});
        several.commit();
    }
    EXPECT_GT(counter(), before);
}

// Callers on several workers while another connection adds rules: every answer holds
// every rule committed before its call began.
TEST_P(RuleListCacheTest, ConcurrentCallersNeverGetAnOlderList)
{
    std::atomic<int> committed{0};
    const auto caller = [&] {
        testsupport::RawClient own(port());
        for (int call = 0; call < 25; ++call) {
            const int before = committed.load();
            const frame::rpc::Reply reply = own.call(u"GetRegra"_s, {u"T"_s, QString()});
            ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
            EXPECT_GE(reply.result.toPacket().rows.size(), 3 + before);
        }
    };
    std::vector<std::thread> callers;
    for (int i = 0; i < 4; ++i)
        callers.emplace_back(caller);
    for (int i = 0; i < 8; ++i) {
        addRule(u"00000001%1"_s.arg(i, 2, 10, QLatin1Char('0')), u"Concorrente"_s, u"0000000001"_s,
                u"N"_s, u"N"_s);
        committed.store(i + 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (std::thread &t : callers)
        t.join();
    EXPECT_EQ(load(u"GetRegra"_s, {u"T"_s, QString()}).rows.size(), 3 + 8);
}

INSTANTIATE_FOR_BACKENDS(RuleListCacheTest);

}  // namespace
