// Long answers leave in chunks as they are written, short ones whole; a client that stops
// reading holds its worker no longer than the reply timeout.
#include "tests/server_endpoint/TcpPeer.h"
#include "tests/support/ServerFixture.h"

#include "server/errors/Errors.h"
#include "server/rpc/MethodContext.h"
#include "server/rpc/ResultStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using testsupport::TcpPeer;

namespace {

// GetRegra answers a text of as many characters as its first argument says.
server::MethodTable sizedTable()
{
    server::MethodTable table;
    table.implement(u"GetRegra", [](server::MethodContext &ctx) {
        return frame::Value(QString(ctx.text(0).toInt(), u'x'));
    });
    table.implement(u"getParametros",
                    [](server::MethodContext &) { return frame::Value(u"pronto"_s); });
    return table;
}

std::string sizedCall(int characters)
{
    const QByteArray body =
        frame::rpc::writeRequest(1, u"GetRegra"_s, {QString::number(characters), u""_s});
    return testsupport::rpcHead("Content-Length: " + std::to_string(body.size()) + "\r\n") +
           body.toStdString();
}

// GetRegra writes the start of a text of as many characters as its first argument says
// into the streamed reply, then fails.
server::MethodTable failingTable()
{
    server::MethodTable table = sizedTable();
    table.implement(u"GetRegra", [](server::MethodContext &ctx) -> frame::Value {
        ctx.stream->write("\"");
        ctx.stream->write(QByteArray(ctx.text(0).toInt(), 'x'));
        throw server::RuleError(u"Falhou no meio da resposta."_s);
    });
    return table;
}

// GetRegra writes a text of as many characters as its first argument says into the
// streamed reply, having told its length first; plus the second argument's number (a wrong
// length when not 0).
server::MethodTable toldLengthTable()
{
    server::MethodTable table = sizedTable();
    table.implement(u"GetRegra", [](server::MethodContext &ctx) -> frame::Value {
        const int characters = ctx.text(0).toInt();
        ctx.stream->expectResultLength(characters + 2 + ctx.text(1).toInt());
        ctx.stream->write("\"");
        for (int at = 0; at < characters; at += 100 * 1024)
            ctx.stream->write(QByteArray(std::min(100 * 1024, characters - at), 'x'));
        ctx.stream->write("\"");
        return frame::Value();
    });
    return table;
}

class StreamingTest : public ::testing::Test
{
protected:
    void start(testsupport::ServerConfig config = {}, server::MethodTable table = sizedTable())
    {
        FISCAL_OPEN_TEST_DATABASE(m_db, testsupport::Backend::SQLite);
        m_server = std::make_unique<testsupport::InProcessServer>(m_db->url(), std::move(table),
                                                                  std::move(config));
    }

    std::unique_ptr<testsupport::TestDatabase> m_db;
    std::unique_ptr<testsupport::InProcessServer> m_server;
};

TEST_F(StreamingTest, LongAnswersAreChunkedShortOnesCarryTheirLength)
{
    start();
    struct Case
    {
        int characters;
        bool chunked;
    };
    const Case cases[] = {
        {0, false}, {100, false}, {200 * 1024, false}, {300 * 1024, true}, {8 * 1024 * 1024, true}};
    TcpPeer peer(m_server->port());  // one keep-alive connection: framing must be exact
    for (const Case &c : cases) {
        SCOPED_TRACE(c.characters);
        ASSERT_TRUE(peer.send(sizedCall(c.characters)));
        const std::optional<TcpPeer::Answer> answer = peer.read(30s);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->header("transfer-encoding"), c.chunked ? "chunked" : "");
        EXPECT_EQ(answer->header("content-length"),
                  c.chunked ? "" : std::to_string(answer->body.size()));
        const frame::rpc::Reply reply =
            frame::rpc::parseReply(QByteArray::fromStdString(answer->body));
        ASSERT_TRUE(reply.ok) << reply.message.toStdString();
        EXPECT_EQ(reply.result.toString(), QString(c.characters, u'x'));
    }
    // The client the host uses reads chunked answers as well.
    testsupport::RawClient client(m_server->port());
    const frame::rpc::Reply reply =
        client.call(u"GetRegra"_s, {QString::number(3 * 1024 * 1024), u""_s});
    ASSERT_TRUE(reply.ok) << reply.message.toStdString();
    EXPECT_EQ(reply.result.toString().size(), 3 * 1024 * 1024);
}

// A result whose length is known before it is written (a list kept in memory) goes out
// behind its Content-Length however long it is; one that turns out longer or shorter than
// it said is broken off, never taken for whole.
TEST_F(StreamingTest, AToldLengthGoesOutUnchunkedAndMustHold)
{
    start({}, toldLengthTable());
    struct Case
    {
        int characters;
        const char *wrongBy;
        bool whole;
    };
    const Case cases[] = {{100, "0", true},
                          {300 * 1024, "0", true},
                          {8 * 1024 * 1024, "0", true},
                          {2 * 1024 * 1024, "1", false},
                          {2 * 1024 * 1024, "-1", false}};
    TcpPeer peer(m_server->port());  // one keep-alive connection: framing must be exact
    for (const Case &c : cases) {
        SCOPED_TRACE(c.characters);
        SCOPED_TRACE(c.wrongBy);
        std::optional<TcpPeer> own;  // a broken answer ends its connection
        TcpPeer &to = c.whole ? peer : own.emplace(m_server->port());
        const QByteArray body = frame::rpc::writeRequest(
            1, u"GetRegra"_s, {QString::number(c.characters), QString::fromLatin1(c.wrongBy)});
        ASSERT_TRUE(to.send(
            testsupport::rpcHead("Content-Length: " + std::to_string(body.size()) + "\r\n") +
            body.toStdString()));
        const std::optional<TcpPeer::Answer> answer = to.read(30s);
        if (!c.whole) {
            EXPECT_FALSE(answer) << "an answer of the wrong length arrived whole";
            continue;
        }
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->header("transfer-encoding"), "");
        EXPECT_EQ(answer->header("content-length"), std::to_string(answer->body.size()));
        const frame::rpc::Reply reply =
            frame::rpc::parseReply(QByteArray::fromStdString(answer->body));
        ASSERT_TRUE(reply.ok) << reply.message.toStdString();
        EXPECT_EQ(reply.result.toString(), QString(c.characters, u'x'));
    }
}

// A short answer goes out from the worker as far as the socket takes it, the rest from the
// connection: a peer that sends many calls at once and reads late still gets every answer
// whole and in order (32 of 200 KiB overflow what the sockets hold).
TEST_F(StreamingTest, ShortAnswersToALateReaderArriveWholeAndInOrder)
{
    constexpr int kCalls = 32;
    start();
    TcpPeer lateReader(m_server->port(), 4096);
    std::string calls;
    for (int i = 0; i < kCalls; ++i)
        calls += sizedCall(200 * 1024 + i);
    ASSERT_TRUE(lateReader.send(calls));
    std::this_thread::sleep_for(300ms);  // the server has written what fits by now
    for (int i = 0; i < kCalls; ++i) {
        SCOPED_TRACE(i);
        const std::optional<TcpPeer::Answer> answer = lateReader.read(10s);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->header("content-length"), std::to_string(answer->body.size()));
        const frame::rpc::Reply reply =
            frame::rpc::parseReply(QByteArray::fromStdString(answer->body));
        ASSERT_TRUE(reply.ok) << reply.message.toStdString();
        EXPECT_EQ(reply.result.toString(), QString(200 * 1024 + i, u'x'));
    }
}

// Once part of an answer has left, a failure can only break it: the connection closes
// without the answer's end, so the client never takes a shorter answer for a whole one.
// A failure while nothing has left is answered as an error, and the connection stays.
TEST_F(StreamingTest, AFailureAfterTheFirstBytesClosesTheConnection)
{
    start({}, failingTable());
    struct Case
    {
        int characters;
        bool broken;
    };
    const Case cases[] = {
        {1000, false}, {int(server::ResultStream::kHoldBytes) * 2, true}, {2 * 1024 * 1024, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.characters);
        TcpPeer peer(m_server->port());
        ASSERT_TRUE(peer.send(sizedCall(c.characters)));
        const std::optional<TcpPeer::Answer> answer = peer.read(10s);
        if (c.broken) {
            EXPECT_FALSE(answer) << "a broken answer arrived whole";
        } else {
            ASSERT_TRUE(answer);
            const frame::rpc::Reply reply =
                frame::rpc::parseReply(QByteArray::fromStdString(answer->body));
            EXPECT_FALSE(reply.ok);
            EXPECT_EQ(reply.message, u"Falhou no meio da resposta."_s);
            // The same connection takes the next request.
            const QByteArray body = frame::rpc::writeRequest(2, u"getParametros"_s, {});
            ASSERT_TRUE(peer.send(
                testsupport::rpcHead("Content-Length: " + std::to_string(body.size()) + "\r\n") +
                body.toStdString()));
            const std::optional<TcpPeer::Answer> next = peer.read(10s);
            ASSERT_TRUE(next);
            EXPECT_TRUE(frame::rpc::parseReply(QByteArray::fromStdString(next->body)).ok);
        }
        // The server goes on answering.
        testsupport::RawClient next(m_server->port());
        EXPECT_TRUE(next.call(u"getParametros"_s).ok);
    }
}

// With one worker, a client that asked for 32 MiB and then reads nothing must not keep the
// server from answering the next client: the reply timeout frees the worker. The next call
// waits in the queue meanwhile, which gives up after ten reply timeouts; being answered at
// all shows the worker came free.
TEST_F(StreamingTest, AClientThatStopsReadingFreesItsWorker)
{
    start({.workers = 1, .adjust = [](server::HttpOptions &o) {
               o.bodyTimeout = 1s;
               o.maxQueueWait = 10s;
           }});
    struct Case
    {
        const char *name;
        bool hangUp;  // closes its socket instead of just not reading
    };
    for (const Case &c : {Case{"hangs up", true}, Case{"stays connected", false}}) {
        SCOPED_TRACE(c.name);
        TcpPeer greedy(m_server->port());
        ASSERT_TRUE(greedy.send(sizedCall(32 * 1024 * 1024)));
        // Once its answer has begun to arrive the worker is writing it; from here on the
        // client reads nothing more.
        ASSERT_TRUE(greedy.firstBytesWithin(120s));
        if (c.hangUp)
            greedy.close();
        testsupport::RawClient next(m_server->port());
        EXPECT_TRUE(next.call(u"getParametros"_s).ok);
        if (!c.hangUp) {
            // The timeout that freed the worker ended the connection as well.
            EXPECT_TRUE(greedy.closedWithin(10s));
        }
    }
}

}  // namespace
