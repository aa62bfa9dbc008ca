// GetRegra a page at a time (its two optional trailing arguments), and the whole list
// streamed into the reply as its rows are read.
#include "RuleFixture.h"

#include "frame/wire/Rpc.h"
#include "server/database/WorkerConnections.h"
#include "server/errors/Errors.h"
#include "server/methods/MethodsPacket.h"
#include "server/rpc/MethodContext.h"
#include "server/rpc/ReplySink.h"
#include "server/rpc/ResultStream.h"
#include "server/rpc/RpcHandler.h"

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// What a reply sink was given, piece by piece.
class RecordingSink final : public server::ReplySink
{
public:
    // toByteArray makes a copy, so a piece stays valid after the writer reuses the memory behind
    // the view. One call adds one element, which is what lets a test count and measure the pieces.
    void write(QByteArrayView bytes) override { pieces.push_back(bytes.toByteArray()); }

    QByteArray whole() const
    {
        QByteArray out;
        for (const QByteArray &piece : pieces)
            out += piece;
        return out;
    }
    // Starts from 0, so a sink that was given nothing answers 0.
    qsizetype largest() const
    {
        qsizetype size = 0;
        for (const QByteArray &piece : pieces)
            size = std::max(size, piece.size());
        return size;
    }

    std::vector<QByteArray> pieces;
};

class RuleListPagingTest : public RuleMethodsTest
{
protected:
    // Rules 1000000000 ... after the fixture's three, each with a long message so that a
    // few thousand make a reply of several hundred kilobytes.
    void addManyRules(int count)
    {
        // Added to a ten-digit base, so each code keeps ten digits and sorts after the fixture's
        // 0000000001 to 0000000003: i = 39 gives 1000000039.
        for (int i = 0; i < count; ++i)
            addRule(QString::number(1000000000LL + i), u"Regra %1"_s.arg(i), u"0000000001"_s,
                    u"N"_s, u"N"_s);
        // There is no WHERE clause, so the fixture's own rules get the long message too.
        sql(u"UPDATE REGRAFISCAL SET DSMENSREGRAFISC = ?"_s, {QString(140, u'm')});
    }

    // An RPC handler on the test's database, as a worker of the server runs requests.
    server::RpcHandler &handler(const server::MethodTable &table)
    {
        // The handler is built from the connections, so they come first. A second call would
        // replace both objects, and a reference returned earlier must not be used after it.
        m_connections = std::make_unique<server::WorkerConnections>(database().url());
        m_handler = std::make_unique<server::RpcHandler>(table, *m_connections);
        return *m_handler;
    }

    static QByteArray request(const frame::ValueList &params)
    {
        return frame::rpc::writeRequest(7, u"GetRegra"_s, params);
    }

private:
    // Declared before m_handler because members are destroyed in reverse order: the handler goes
    // first, while the connections it was built on still exist.
    std::unique_ptr<server::WorkerConnections> m_connections;
    std::unique_ptr<server::RpcHandler> m_handler;
};

// Arguments are positional, so a size needs a key before it: args("T", "", "", 2) sends four
// values, the empty key meaning from the start. A size without a key would land in the key's
// place.
frame::ValueList args(const char *code, const char *tax, std::optional<const char *> after = {},
                      std::optional<int> size = {})
{
    frame::ValueList out{QString::fromLatin1(code), QString::fromLatin1(tax)};
    if (after)
        out.append(QString::fromLatin1(*after));
    if (size)
        out.append(frame::Value::fromInt32(*size));
    return out;
}

TEST_P(RuleListPagingTest, APageStartsAfterTheKeyAndHoldsAtMostItsSize)
{
    struct Case
    {
        const char *name;
        frame::ValueList params;
        std::vector<const char *> expected;
    };
    // The key itself is excluded, is compared as text and need not belong to a rule: "00000000015"
    // sorts between 0000000001 and 0000000002, so the page starts at 0000000002. Read as a number,
    // 15 would leave no rules after it.
    const Case cases[] = {
        {"first page", args("T", "", "", 2), {"0000000001", "0000000002"}},
        {"next page", args("T", "", "0000000002", 2), {"0000000003"}},
        {"after the last rule", args("T", "", "0000000003", 5), {}},
        {"after a key no rule has", args("T", "", "00000000015", 5), {"0000000002", "0000000003"}},
        {"key without size: the rest", args("T", "", "0000000001"), {"0000000002", "0000000003"}},
        {"empty key without size: all",
         args("T", "", ""),
         {"0000000001", "0000000002", "0000000003"}},
        {"with the tax filter", args("T", "01", "0000000001", 1), {"0000000002"}},
        {"with a rule code", args("0000000002", "", "0000000001", 1), {"0000000002"}},
        {"a rule code before the key", args("0000000002", "", "0000000002", 1), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList expected;
        for (const char *code : c.expected)
            expected.append(QString::fromLatin1(code));
        EXPECT_EQ(column(load(u"GetRegra"_s, c.params), "CDREGRAFISC"), expected);
    }
}

// Reads 43 rules six at a time: seven full pages, then an eighth with a single row that ends the
// loop.
TEST_P(RuleListPagingTest, PagesTogetherAreTheWholeList)
{
    addManyRules(40);
    const frame::DataPacket whole = load(u"GetRegra"_s, args("T", ""));
    ASSERT_EQ(whole.rows.size(), 43);
    frame::DataPacket paged;
    QString after;
    // The bound ends the test even if the server ignored the key and filled each page; the
    // comparison after the loop would then fail.
    for (int calls = 0; calls < 20; ++calls) {
        const frame::DataPacket page =
            load(u"GetRegra"_s, {u"T"_s, QString(), after, frame::Value::fromInt32(6)});
        paged.fields = page.fields;
        paged.rows.append(page.rows);
        // A short page marks the end. With a total that is a multiple of six, the last full page
        // would be followed by an empty one, which also stops here, before last() is called on an
        // empty list.
        if (page.rows.size() < 6)
            break;
        // The first column is the rule code, the key the next page starts after.
        after = page.rows.last().first().toString();
    }
    EXPECT_EQ(paged, whole);
}

TEST_P(RuleListPagingTest, AWrongPageSizeIsRefused)
{
    struct Case
    {
        const char *name;
        frame::Value size;
        const char *text;
    };
    // 5.0 is whole and positive, so what is refused there is the wire type, and the message names
    // argument 4 instead of the page size.
    const Case cases[] = {
        {"zero", frame::Value::fromInt32(0), "tamanho da página"},
        {"negative", frame::Value::fromInt32(-3), "tamanho da página"},
        {"a double", frame::Value::fromDouble(5.0), "argumento 4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const frame::rpc::Reply reply = call(u"GetRegra"_s, {u"T"_s, QString(), QString(), c.size});
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.code, frame::rpc::InvalidParams);
        EXPECT_TRUE(reply.message.contains(QString::fromUtf8(c.text))) << qPrintable(reply.message);
    }
}

// The streamed answer is byte for byte the one built whole, and it leaves in pieces of
// about the hold size instead of one block.
TEST_P(RuleListPagingTest, TheWholeListIsStreamedInPiecesWithTheSameBytes)
{
    addManyRules(3000);
    server::MethodTable table;
    server::registerMethods(table);
    server::RpcHandler &rpc = handler(table);
    // The same bytes go through both forms of handle(): without a sink the reply comes back in
    // body, with one it goes to the sink and body stays empty.
    const QByteArray body = request(args("T", ""));
    const server::RpcOutcome built = rpc.handle(body, u"teste"_s);
    ASSERT_EQ(built.code, 0) << built.body.toStdString();
    // Guards the premise of the test: a reply that fits in the hold size would tell nothing about
    // how it is split.
    ASSERT_GT(built.body.size(), 6 * server::ResultStream::kHoldBytes);

    RecordingSink sink;
    const server::RpcOutcome streamed = rpc.handle(body, u"teste"_s, sink);
    EXPECT_EQ(streamed.code, 0);
    EXPECT_FALSE(streamed.cut);
    EXPECT_TRUE(streamed.body.isEmpty());
    EXPECT_EQ(sink.whole(), built.body);
    EXPECT_GE(sink.pieces.size(), size_t(6));
    // Together with the size asserted above, this alone forces at least four pieces: more than six
    // hold sizes, each piece under two. The count of six is the stricter check.
    EXPECT_LT(sink.largest(), 2 * server::ResultStream::kHoldBytes);
}

// A method that fails after writing part of its result: early, nothing has left and the
// error is answered as usual; late, the answer is cut.
server::MethodTable failingAfterRows(server::MethodFn fn)
{
    // The function is registered under GetRegra so that request(), which writes that name, reaches
    // it instead of the real method.
    server::MethodTable table;
    table.implement(u"GetRegra", fn);
    return table;
}

// The first argument becomes the LIMIT, so the request decides how much is written before the
// throw: 10 rows are still held back when it fails, 3000 are not.
frame::Value rulesThenRefusal(server::MethodContext &ctx)
{
    const QString limit = ctx.text(0);
    server::resultPacketOf(ctx,
                           u"SELECT r.*, NULL AS NMGRUPIMPOSTO FROM REGRAFISCAL r "
                           u"ORDER BY r.CDREGRAFISC LIMIT "_s +
                               limit,
                           {}, server::ruleFields());
    throw server::RuleError(u"Recusada depois das linhas."_s);
}

TEST_P(RuleListPagingTest, AFailureCutsTheAnswerOnlyOnceBytesHaveLeft)
{
    addManyRules(3000);
    const server::MethodTable table = failingAfterRows(rulesThenRefusal);
    server::RpcHandler &rpc = handler(table);
    struct Case
    {
        const char *rows;
        bool cut;
    };
    for (const Case &c : {Case{"10", false}, Case{"3000", true}}) {
        SCOPED_TRACE(c.rows);
        RecordingSink sink;
        const server::RpcOutcome outcome =
            rpc.handle(request({QString::fromLatin1(c.rows), QString()}), u"teste"_s, sink);
        EXPECT_EQ(outcome.code, 1);
        EXPECT_EQ(outcome.cut, c.cut);
        // What has left is the beginning of a successful reply that can no longer be taken back,
        // so it must not parse as a complete one. The outcome's logDetail records the
        // interruption.
        if (c.cut) {
            EXPECT_TRUE(outcome.logDetail.startsWith(u"resposta interrompida"))
                << qPrintable(outcome.logDetail);
            EXPECT_GE(sink.whole().size(), server::ResultStream::kHoldBytes);
            EXPECT_THROW(frame::rpc::parseReply(sink.whole()), frame::rpc::Error);
        } else {
            // The ten rows must leave no trace: the sink holds one complete error reply.
            const frame::rpc::Reply reply = frame::rpc::parseReply(sink.whole());
            EXPECT_FALSE(reply.ok);
            EXPECT_EQ(reply.message, u"Recusada depois das linhas."_s);
        }
    }
}

INSTANTIATE_FOR_BACKENDS(RuleListPagingTest);

}  // namespace
