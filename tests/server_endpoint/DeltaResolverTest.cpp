/*
 * Sends deltas through a real server to server::applyDelta and checks the reply, the stored rows
 * and the audit log on SQLite and PostgreSQL. A change travels from save() through RawClient to a
 * method of resolverTable(), which applies it with the table's spec; the tests then read the
 * outcome over the fixture's own database connection. An update or delete carries the row as it
 * was loaded, and it applies only while the stored row still equals it. One refused change takes
 * back the whole request, including its audit entries. Replies use code 1 for a rule's refusal, 2
 * for a conflict and -32602 for a delta that does not fit.
 */
#include "tests/support/ServerFixture.h"

#include "db/Keys.h"
#include "server/database/Sql.h"
#include "server/delta/DeltaResolver.h"
#include "server/errors/Errors.h"
#include "server/rpc/MethodContext.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using frame::ChangeOp;
using frame::DeltaChange;
using frame::DeltaPacket;
using frame::FieldType;
using frame::Row;
using frame::Value;
using server::MethodContext;
using testsupport::Backend;

namespace {

// Rules as the rule list sends them: NMGRUPIMPOSTO is a looked-up name, not a column.
const server::TableSpec &ruleSpec()
{
    // The single key field is also the one named last, whose value in the last saved row becomes
    // the method's result.
    static const server::TableSpec table{
        u"REGRAFISCAL"_s,
        {{u"CDREGRAFISC"_s, u"CDREGRAFISC"_s, FieldType::String},
         {u"NMREGRAFISC"_s, u"NMREGRAFISC"_s, FieldType::String},
         {u"DTVALREGRAFISC"_s, u"DTVALREGRAFISC"_s, FieldType::DateTime},
         {u"NMGRUPIMPOSTO"_s, QString(), FieldType::String}},
        {u"CDREGRAFISC"_s},
        {},
        u"CDREGRAFISC"_s};
    return table;
}

// Default tax details: the server numbers them within its sequence.
const server::TableSpec &detailSpec()
{
    // The key has three parts, and only NRSEQDADOSFISC has a generator. An insert that leaves it
    // null or empty gets the next key of the sequence as ten digits, such as "0000000001", and
    // that number is the method's result.
    static const server::TableSpec table{
        u"DADOSFISCPADRAO"_s,
        {{u"CDREGRAFISC"_s, u"CDREGRAFISC"_s, FieldType::String},
         {u"CDIMPOSTO"_s, u"CDIMPOSTO"_s, FieldType::String},
         {u"NRSEQDADOSFISC"_s, u"NRSEQDADOSFISC"_s, FieldType::String},
         {u"CDSITUTRIB"_s, u"CDSITUTRIB"_s, FieldType::String},
         {u"VRALIQUOTA"_s, u"VRALIQUOTA"_s, FieldType::Double}},
        {u"CDREGRAFISC"_s, u"CDIMPOSTO"_s, u"NRSEQDADOSFISC"_s},
        {{u"NRSEQDADOSFISC"_s,
          [](MethodContext &ctx, const server::RowValues &) -> QVariant {
              return db::tenDigits(db::nextKey(ctx.db, db::keys::detailSequence()));
          }}},
        u"NRSEQDADOSFISC"_s};
    return table;
}

// The methods take the delta as their first argument and differ in the spec they apply, so a test
// picks the table by the method it calls.
server::MethodTable resolverTable()
{
    server::MethodTable table;
    table.implement(u"SetRegra", [](MethodContext &ctx) {
        return Value(server::applyDelta(ctx, ruleSpec(), ctx.delta(0)));
    });
    table.implement(u"SetImpostoPadrao", [](MethodContext &ctx) {
        return Value(server::applyDelta(ctx, detailSpec(), ctx.delta(0)));
    });
    // Saves, then refuses: the request's transaction must take the save back.
    table.implement(u"SetImpostos", [](MethodContext &ctx) -> Value {
        server::applyDelta(ctx, ruleSpec(), ctx.delta(0));
        // The exception leaves the method after a successful applyDelta. The client gets this text
        // with code 1.
        throw server::RuleError(u"Recusado depois de gravar."_s);
    });
    return table;
}

// Names and types have to agree with ruleSpec(); the refusal test below breaks this list in one
// way per case. Cells of a row follow this order.
const QList<frame::FieldDef> kRuleFields = {{u"CDREGRAFISC"_s, FieldType::String, 10},
                                            {u"NMREGRAFISC"_s, FieldType::String, 50},
                                            {u"DTVALREGRAFISC"_s, FieldType::DateTime, 0},
                                            {u"NMGRUPIMPOSTO"_s, FieldType::String, 30}};
const QList<frame::FieldDef> kDetailFields = {{u"CDREGRAFISC"_s, FieldType::String, 10},
                                              {u"CDIMPOSTO"_s, FieldType::String, 2},
                                              {u"NRSEQDADOSFISC"_s, FieldType::String, 10},
                                              {u"CDSITUTRIB"_s, FieldType::String, 3},
                                              {u"VRALIQUOTA"_s, FieldType::Double, 0}};

const QDateTime kJan(QDate(2026, 1, 1), QTime(0, 0));
// The milliseconds make a loss of precision visible, both in the stored date and in the audit
// text.
const QDateTime kFeb(QDate(2026, 2, 15), QTime(13, 45, 30, 250));

Row rule(const QString &code, const QString &name, const QDateTime &from = kJan)
{
    // Cells are matched by position, so this order must stay that of kRuleFields. The last one has
    // no column and is not expected in the table or in the audit.
    return {code, name, from, u"Grupo exibido"_s};
}

// Rule and tax codes are fixed, so the sequence alone tells two details apart. The parameters are
// QVariant so that a test can pass null, which differs from empty text.
Row detail(const QVariant &sequence, const QVariant &cst, const QVariant &rate)
{
    return {u"0000000001"_s, u"01"_s, sequence, cst, rate};
}

// An insert has no old row and a delete has no new one; an update needs both, the old one being
// what the client loaded.
DeltaChange insertOf(Row row)
{
    return {ChangeOp::Insert, {}, std::move(row)};
}
DeltaChange updateOf(Row oldRow, Row newRow)
{
    return {ChangeOp::Update, std::move(oldRow), std::move(newRow)};
}
DeltaChange deleteOf(Row row)
{
    return {ChangeOp::Delete, std::move(row), {}};
}

const QString kConflict = server::ConflictError::defaultText();

class DeltaResolverTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        FISCAL_OPEN_TEST_DATABASE(m_db, GetParam());
        // This user name is the one the audit entries are expected to carry.
        m_server = std::make_unique<testsupport::InProcessServer>(
            m_db->url(), resolverTable(), testsupport::ServerConfig{.user = u"ana.fiscal"_s});
        m_client = std::make_unique<testsupport::RawClient>(m_server->port());
    }
    void TearDown() override
    {
        // The client goes before the server it is connected to, and both go before m_db, which is
        // released with the fixture.
        m_client.reset();
        m_server.reset();
    }

    frame::rpc::Reply save(const QString &method, const QList<frame::FieldDef> &fields,
                           const QList<DeltaChange> &changes)
    {
        return m_client->call(method, {Value::fromDelta(DeltaPacket{fields, changes})});
    }

    // The stored rows of a query, each cell as its packet type says.
    QList<Row> rows(const QString &sql, const QList<FieldType> &types)
    {
        // Reads over a connection apart from the server's, so it sees what the server has
        // committed and nothing still pending.
        QSqlQuery query = server::exec(m_db->connection(), sql, {});
        QList<Row> result;
        while (query.next()) {
            Row row;
            for (int i = 0; i < types.size(); ++i)
                row.append(server::cellFromSql(query.value(i), types.at(i)));
            // Every cell has been converted to its packet type, so the same expected rows can be
            // compared on both databases.
            result.append(row);
        }
        return result;
    }
    QList<Row> storedRules()
    {
        return rows(
            u"SELECT CDREGRAFISC, NMREGRAFISC, DTVALREGRAFISC FROM REGRAFISCAL "
            u"ORDER BY CDREGRAFISC"_s,
            {FieldType::String, FieldType::String, FieldType::DateTime});
    }
    QList<Row> audit()
    {
        // Ordered by IDAUDITLOG, the entries come in the order they were written. The tests use
        // the column positions: 0 table, 1 key, 2 operation, 3 old values, 4 new values, 5 user.
        const FieldType s = FieldType::String;
        return rows(
            u"SELECT NMTABELA, DSCHAVE, IDOPERACAO, DSVALORANTIGO, DSVALORNOVO, "
            u"NMUSUARIO FROM AUDITLOG ORDER BY IDAUDITLOG"_s,
            {s, s, s, s, s, s});
    }
    void run(const QString &sql, const QVariantList &binds = {})
    {
        server::exec(m_db->connection(), sql, binds);
    }

    std::unique_ptr<testsupport::TestDatabase> m_db;
    std::unique_ptr<testsupport::InProcessServer> m_server;
    std::unique_ptr<testsupport::RawClient> m_client;
};

QJsonObject json(const QVariant &text)
{
    // A null or invalid cell gives an empty object, so the tests check isNull() separately where
    // an entry must have no values.
    return QJsonDocument::fromJson(text.toString().toUtf8()).object();
}

TEST_P(DeltaResolverTest, InsertUpdateDeleteAreAppliedAndAudited)
{
    const Row a = rule(u"0000000001"_s, u"Venda interna"_s);
    const Row b = rule(u"0000000002"_s, u"Venda interestadual"_s, kFeb);
    frame::rpc::Reply reply = save(u"SetRegra"_s, kRuleFields, {insertOf(a), insertOf(b)});
    ASSERT_TRUE(reply.ok) << reply.message.toStdString();
    EXPECT_EQ(reply.result, Value(u"0000000002"_s));  // the last saved row's key

    const Row a2 = rule(u"0000000001"_s, u"Venda interna SP"_s);
    reply = save(u"SetRegra"_s, kRuleFields, {updateOf(a, a2), deleteOf(b)});
    ASSERT_TRUE(reply.ok) << reply.message.toStdString();
    // The delete of the second rule comes last in the delta, yet the result is the first rule's
    // key: a deleted row does not count as saved.
    EXPECT_EQ(reply.result, Value(u"0000000001"_s));

    EXPECT_EQ(storedRules(), (QList<Row>{{u"0000000001"_s, u"Venda interna SP"_s, kJan}}));

    const QList<Row> log = audit();
    // Fatal, because the loop below indexes four entries: two inserts from the first save, then
    // one update and one delete.
    ASSERT_EQ(log.size(), 4);
    const char *ops[] = {"I", "I", "U", "D"};
    const char *keys[] = {"0000000001", "0000000002", "0000000001", "0000000002"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i][0].toString(), u"REGRAFISCAL"_s);
        EXPECT_EQ(json(log[i][1]), (QJsonObject{{u"CDREGRAFISC"_s, QLatin1String(keys[i])}}));
        EXPECT_EQ(log[i][2].toString(), QLatin1String(ops[i]));
        EXPECT_EQ(log[i][5].toString(), u"ana.fiscal"_s);
    }
    // An insert has no old values and a delete no new ones; the last check of this test is the
    // other half of the rule.
    EXPECT_TRUE(log[0][3].isNull());
    // The whole object is compared, so NMGRUPIMPOSTO, sent by the client but without a column,
    // would be noticed if it were logged.
    EXPECT_EQ(json(log[1][4]), (QJsonObject{{u"CDREGRAFISC"_s, u"0000000002"_s},
                                            {u"NMREGRAFISC"_s, u"Venda interestadual"_s},
                                            {u"DTVALREGRAFISC"_s, u"2026-02-15T13:45:30.250"_s}}));
    EXPECT_EQ(json(log[2][3]).value(u"NMREGRAFISC"_s), u"Venda interna"_s);
    EXPECT_EQ(json(log[2][4]).value(u"NMREGRAFISC"_s), u"Venda interna SP"_s);
    EXPECT_EQ(json(log[3][3]).value(u"NMREGRAFISC"_s), u"Venda interestadual"_s);
    EXPECT_TRUE(log[3][4].isNull());
}

TEST_P(DeltaResolverTest, ServerNumbersNewDetailsAndReturnsTheNumber)
{
    const double rate = 0.1 + 0.2;  // not 0.3: must come back bit for bit
    // The first detail has a null sequence and the second an empty one; both count as not yet
    // numbered. They get 1 and 2 in delta order, and the second number is returned.
    frame::rpc::Reply reply =
        save(u"SetImpostoPadrao"_s, kDetailFields,
             {insertOf(detail({}, u"00"_s, 18.0)), insertOf(detail(u""_s, u"20"_s, rate))});
    ASSERT_TRUE(reply.ok) << reply.message.toStdString();
    EXPECT_EQ(reply.result, Value(u"0000000002"_s));

    const QList<FieldType> types = {FieldType::String, FieldType::String, FieldType::Double};
    const QString sql =
        u"SELECT NRSEQDADOSFISC, CDSITUTRIB, VRALIQUOTA FROM DADOSFISCPADRAO "
        u"ORDER BY NRSEQDADOSFISC"_s;
    EXPECT_EQ(rows(sql, types),
              (QList<Row>{{u"0000000001"_s, u"00"_s, 18.0}, {u"0000000002"_s, u"20"_s, rate}}));

    // The assigned number is the row's key from now on.
    reply = save(
        u"SetImpostoPadrao"_s, kDetailFields,
        {updateOf(detail(u"0000000002"_s, u"20"_s, rate), detail(u"0000000002"_s, u"20"_s, 12.0))});
    ASSERT_TRUE(reply.ok) << reply.message.toStdString();
    EXPECT_EQ(reply.result, Value(u"0000000002"_s));
    // Index 1 is the second detail, as the query orders by sequence. Finding it by the returned
    // number also needed the old rate to match the stored one exactly.
    EXPECT_EQ(rows(sql, types).at(1).at(2), QVariant(12.0));
}

// Each case: what another client did to the stored rule, then a delta that inserts a new
// rule and changes the loaded one. The whole delta is refused and nothing of it stays.
TEST_P(DeltaResolverTest, ChangedOrRemovedRowRefusesTheWholeDelta)
{
    const Row loaded = rule(u"0000000001"_s, u"Original"_s);
    const Row fresh = rule(u"0000000005"_s, u"Nova"_s);
    struct Case
    {
        const char *name;
        const char *otherClient;  // SQL run on the stored rule first
        DeltaChange change;
    };
    // Between them the cases cover a stored cell that changed and a row that is gone, for updates
    // and deletes. The edited date is off by a single millisecond, from 00:00:00 to 00:00:00.001,
    // and that is enough for a conflict.
    const Case cases[] = {
        {"name edited", "UPDATE REGRAFISCAL SET NMREGRAFISC = 'Outro'",
         updateOf(loaded, rule(u"0000000001"_s, u"Minha"_s))},
        {"date edited", "UPDATE REGRAFISCAL SET DTVALREGRAFISC = '2026-01-01T00:00:00.001'",
         updateOf(loaded, rule(u"0000000001"_s, u"Minha"_s))},
        {"name emptied to NULL", "UPDATE REGRAFISCAL SET NMREGRAFISC = NULL", deleteOf(loaded)},
        {"row removed, then updated", "DELETE FROM REGRAFISCAL",
         updateOf(loaded, rule(u"0000000001"_s, u"Minha"_s))},
        {"row removed, then deleted", "DELETE FROM REGRAFISCAL", deleteOf(loaded)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the rules left by the previous case. The audit log is not cleared, which is why
        // its size is compared with an earlier count and not with a fixed number.
        run(u"DELETE FROM REGRAFISCAL"_s);
        ASSERT_TRUE(save(u"SetRegra"_s, kRuleFields, {insertOf(loaded)}).ok);
        run(QString::fromLatin1(c.otherClient));
        // Taken after the other client's SQL, so the later comparison shows two things: the new
        // rule was not kept, and the other client's edit was not overwritten.
        const QList<Row> before = storedRules();
        const qsizetype audited = audit().size();

        const frame::rpc::Reply reply =
            save(u"SetRegra"_s, kRuleFields, {insertOf(fresh), c.change});
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.code, 2);
        // A changed row and a missing row give the same message; the client is not told which of
        // the two happened.
        EXPECT_EQ(reply.message, kConflict);
        EXPECT_EQ(storedRules(), before);
        EXPECT_EQ(audit().size(), audited);
    }
}

// The stored row matches the loaded one only when every stored cell is the same: NULL only
// equals NULL, and doubles are equal to the last bit.
TEST_P(DeltaResolverTest, LoadedValuesCompareNullSafeAndExactly)
{
    struct Case
    {
        const char *name;
        QVariant storedCst, storedRate;
        QVariant loadedCst, loadedRate;
        bool applies;
    };
    // In doubles, 0.1 + 0.2 is 0.30000000000000004, the next value above 0.3, so any rounding or
    // tolerance in the comparison would make the fifth case apply. Null and empty text are tried
    // in both directions, because SQL's plain equality never matches null with anything, not even
    // with null.
    const Case cases[] = {
        {"both NULL", {}, {}, {}, {}, true},
        {"same text and rate", u"00"_s, 0.1 + 0.2, u"00"_s, 0.1 + 0.2, true},
        {"NULL loaded as empty text", {}, 18.0, u""_s, 18.0, false},
        {"empty text loaded as NULL", u""_s, 18.0, {}, 18.0, false},
        {"rate differs in the last bit", u"00"_s, 0.1 + 0.2, u"00"_s, 0.3, false},
        {"rate NULL loaded as zero", u"00"_s, {}, u"00"_s, 0.0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run(u"DELETE FROM DADOSFISCPADRAO"_s);
        // Written by SQL and not by a save, so that the stored cells can be chosen apart from the
        // loaded ones that the delta will carry.
        run(u"INSERT INTO DADOSFISCPADRAO (CDREGRAFISC, CDIMPOSTO, NRSEQDADOSFISC, CDSITUTRIB, "
            u"VRALIQUOTA) VALUES ('0000000001', '01', '0000000009', ?, ?)"_s,
            {server::sqlFromCell(c.storedCst, FieldType::String),
             server::sqlFromCell(c.storedRate, FieldType::Double)});
        const Row loaded = detail(u"0000000009"_s, c.loadedCst, c.loadedRate);
        // The update changes both cells to values that no case stores, and the case's outcome
        // depends only on whether the loaded row matches.
        const frame::rpc::Reply reply =
            save(u"SetImpostoPadrao"_s, kDetailFields,
                 {updateOf(loaded, detail(u"0000000009"_s, u"90"_s, 4.0))});
        EXPECT_EQ(reply.ok, c.applies) << reply.message.toStdString();
        EXPECT_EQ(reply.code, c.applies ? 0 : 2);
    }
}

TEST_P(DeltaResolverTest, DeltaThatDoesNotFitTheTableIsRefused)
{
    // Takes the list by value and returns the changed copy, leaving kRuleFields as it is. A
    // position inside the list replaces that field; one at the end appends. With four rule fields,
    // 2 replaces the date and 4 adds a fifth field.
    auto with = [](QList<frame::FieldDef> fields, qsizetype at, frame::FieldDef field) {
        if (at < fields.size())
            fields[at] = field;
        else
            fields.append(field);
        return fields;
    };
    const Row good = rule(u"0000000003"_s, u"Qualquer"_s);
    struct Case
    {
        const char *name;
        QList<frame::FieldDef> fields;
        Row row;
        const char *mentions;
    };
    // Each row has as many cells as its field list, five for the unknown field and three for the
    // missing key, so the refusal comes from the fields and not from the count. In the last case
    // the name field takes the place of NMGRUPIMPOSTO and thus appears twice.
    const Case cases[] = {
        {"unknown field", with(kRuleFields, 4, {u"CDSEGREDO"_s, FieldType::String, 5}),
         good + Row{u"x"_s}, "\"CDSEGREDO\""},
        {"field of another type",
         with(kRuleFields, 2, {u"DTVALREGRAFISC"_s, FieldType::String, 10}),
         Row{u"0000000003"_s, u"Qualquer"_s, u"2026-01-01"_s, u"g"_s}, "\"DTVALREGRAFISC\""},
        {"key field missing", kRuleFields.mid(1), good.mid(1), "\"CDREGRAFISC\""},
        {"field twice", with(kRuleFields, 3, {u"NMREGRAFISC"_s, FieldType::String, 50}), good,
         "\"NMREGRAFISC\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A valid insert first: a refused delta must not leave it behind.
        const frame::rpc::Reply reply =
            save(u"SetRegra"_s, c.fields, {insertOf(c.row), insertOf(c.row)});
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.code, -32602);
        // The message has to name the field in double quotes, and the table as well, so that the
        // client can tell which part of the delta was wrong.
        EXPECT_TRUE(reply.message.contains(QString::fromUtf8(c.mentions)))
            << reply.message.toStdString();
        EXPECT_TRUE(reply.message.contains(u"REGRAFISCAL"_s)) << reply.message.toStdString();
        // No case saves anything, so both tables can be expected empty without clearing them
        // between cases.
        EXPECT_TRUE(storedRules().isEmpty());
        EXPECT_TRUE(audit().isEmpty());
    }
}

TEST_P(DeltaResolverTest, QuotesAndSqlTextAreStoredVerbatim)
{
    const QString code = u"x'; DROP--"_s;
    // The text goes through an insert, then through the update's comparison with the loaded row,
    // and the code through the key lookup. Quotes, a comment mark, a backslash and the LIKE
    // wildcards must all be treated as plain data.
    const QString name = u"O'Brien'); DROP TABLE REGRAFISCAL; -- \"x\" \\ %_"_s;
    const Row row = rule(code, name);
    ASSERT_TRUE(save(u"SetRegra"_s, kRuleFields, {insertOf(row)}).ok);
    // A question mark is also the placeholder of the bound statements, so one inside a value must
    // not be taken for another parameter.
    const Row edited = rule(code, name + u" ?"_s);
    const frame::rpc::Reply reply = save(u"SetRegra"_s, kRuleFields, {updateOf(row, edited)});
    ASSERT_TRUE(reply.ok) << reply.message.toStdString();
    EXPECT_EQ(reply.result, Value(code));
    EXPECT_EQ(storedRules(), (QList<Row>{{code, edited.at(1), kJan}}));
    // The key must survive the audit's JSON text too; entry 1 is the update.
    EXPECT_EQ(json(audit().at(1).at(1)), (QJsonObject{{u"CDREGRAFISC"_s, code}}));
}

TEST_P(DeltaResolverTest, RequestThatFailsAfterSavingChangesNothing)
{
    const frame::rpc::Reply reply =
        save(u"SetImpostos"_s, kRuleFields, {insertOf(rule(u"0000000007"_s, u"Some"_s))});
    EXPECT_EQ(reply.code, 1);
    EXPECT_EQ(reply.message, u"Recusado depois de gravar."_s);
    // applyDelta had already written the rule and its audit entry when the method threw, so both
    // have to be gone.
    EXPECT_TRUE(storedRules().isEmpty());
    EXPECT_TRUE(audit().isEmpty());
}

// Clients saving at the same time each get their own change applied; none is refused
// because another one was writing.
TEST_P(DeltaResolverTest, ConcurrentSavesOfDifferentRowsAllApply)
{
    constexpr int kClients = 4;  // the fixture's worker count: every client keeps its worker
    constexpr int kEdits = 15;
    QList<DeltaChange> inserts;
    for (int c = 0; c < kClients; ++c)
        inserts.append(insertOf(rule(db::tenDigits(c + 1), u"v0"_s)));
    ASSERT_TRUE(save(u"SetRegra"_s, kRuleFields, inserts).ok);

    // Counted by several threads, so it is atomic. Assertions are left to the main thread after
    // the joins.
    std::atomic<int> refused{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([this, c, &refused] {
            // Each thread has its own client and edits its own rule, so any refusal can only come
            // from the clients getting in each other's way.
            testsupport::RawClient client(m_server->port());
            const QString code = db::tenDigits(c + 1);
            for (int e = 0; e < kEdits; ++e) {
                // Every edit expects the value left by the one before: edit 0 goes from "v0" to
                // "v1", edit 14 from "v14" to "v15". A lost save would therefore make the next one
                // a conflict and be counted.
                const DeltaChange change =
                    updateOf(rule(code, u"v%1"_s.arg(e)), rule(code, u"v%1"_s.arg(e + 1)));
                const frame::rpc::Reply reply = client.call(
                    u"SetRegra"_s, {Value::fromDelta(DeltaPacket{kRuleFields, {change}})});
                if (!reply.ok)
                    ++refused;
            }
        });
    }
    // The threads use the counter and the fixture by reference, so they must end before the
    // results are read and before this function returns.
    for (std::thread &t : clients)
        t.join();
    EXPECT_EQ(refused, 0);
    for (const Row &stored : storedRules())
        EXPECT_EQ(stored.at(1), QVariant(u"v%1"_s.arg(kEdits)));
    // One entry for the first insert of each rule and one for each edit: 4 * (15 + 1) = 64.
    EXPECT_EQ(audit().size(), kClients * (kEdits + 1));
}

INSTANTIATE_TEST_SUITE_P(Backends, DeltaResolverTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto &info) {
                             // Puts the backend's name in the test's name in place of an index, so
                             // a failure shows which database it came from.
                             return testsupport::backendName(info.param).toStdString();
                         });

}  // namespace
