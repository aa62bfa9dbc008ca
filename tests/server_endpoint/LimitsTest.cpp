// Requests that break the limits of the front: each is refused without the server holding
// what the client sends, and the server keeps answering others.
#include "tests/server_endpoint/TcpPeer.h"
#include "tests/support/ServerFixture.h"

#include "server/rpc/MethodContext.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using testsupport::TcpPeer;

namespace {

// Counts the calls that reached the method. Atomic because the server's threads raise it while the
// test reads it; it is not reset between tests, so they compare it with a value taken beforehand.
std::atomic<int> s_calls{0};

const QByteArray kToken = QByteArrayLiteral("limites-0123456789");
// Built from kToken, which must stay above it: objects at namespace scope are initialised in the
// order they are written.
const std::string kBearer = "Authorization: Bearer " + kToken.toStdString() + "\r\n";
const std::string kCall = R"({"jsonrpc":"2.0","id":1,"method":"getParametros","params":[]})";
// 67108864 bytes. It has to agree with the server's own limit, since the cases go just past it.
constexpr uint64_t kLimit = uint64_t(64) * 1024 * 1024;

std::string lengthLine(uint64_t length)
{
    return "Content-Length: " + std::to_string(length) + "\r\n";
}

// One piece of a chunked body: its length in hexadecimal, the data, each followed by CRLF. Twenty
// bytes are announced as "14". Empty data would give "0" and a blank line, which ends the body, so
// callers pass at least one byte.
std::string chunk(std::string_view data)
{
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + std::string(data) + "\r\n";
}

// Each test gets its own database and a server in the same process that implements one method. Raw
// peers send what a proper client would not; s_calls tells whether anything got through to the
// method.
class LimitsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FISCAL_OPEN_TEST_DATABASE(m_db, testsupport::Backend::SQLite);
        server::MethodTable table;
        table.implement(u"getParametros", [](server::MethodContext &) {
            ++s_calls;
            return frame::Value(u"pronto"_s);
        });
        m_server = std::make_unique<testsupport::InProcessServer>(
            m_db->url(), std::move(table), testsupport::ServerConfig{.token = kToken});
    }

    // Opens a connection of its own, since those used by the cases are closed by the server.
    void expectStillAnswering()
    {
        testsupport::RawClient client(m_server->port(), kToken);
        const frame::rpc::Reply reply = client.call(u"getParametros"_s);
        EXPECT_TRUE(reply.ok) << reply.message.toStdString();
    }

    // Declared before the server so that it is destroyed after it: the server never outlives its
    // database.
    std::unique_ptr<testsupport::TestDatabase> m_db;
    std::unique_ptr<testsupport::InProcessServer> m_server;
};

// The header alone settles these: the answer comes although the body is never sent, and
// the connection is closed after it, since the body would follow.
TEST_F(LimitsTest, RefusedOnTheHeaderAlone)
{
    struct Case
    {
        const char *name;
        std::string head;
        int status;
    };
    // The statuses also fix the order of the checks: 256 MiB without a valid token gives 401, not
    // 413, so the token is judged before the length. The health path needs no token but keeps the
    // limit.
    const Case cases[] = {
        {"no token, 256 MiB declared", testsupport::rpcHead(lengthLine(256 << 20)), 401},
        {"wrong token, 256 MiB declared",
         testsupport::rpcHead("Authorization: Bearer outro\r\n" + lengthLine(256 << 20)), 401},
        {"right token, one byte over 64 MiB",
         testsupport::rpcHead(kBearer + lengthLine(kLimit + 1)), 413},
        {"health with a body over 64 MiB",
         "GET /health HTTP/1.1\r\nHost: x\r\n" + lengthLine(kLimit + 1) + "\r\n", 413},
        {"unknown path with a body",
         "POST /rpc/Outro.rdmOutro HTTP/1.1\r\nHost: x\r\n" + kBearer + lengthLine(1000) + "\r\n",
         404},
        {"101 header fields",
         [] {
             // About 1.5 KB in all, far below the 16 KiB allowed for a header, so it is the number
             // of fields that is refused and not their size.
             std::string fields;
             for (int i = 0; i < 101; ++i)
                 fields += "X-Campo-" + std::to_string(i) + ": v\r\n";
             return testsupport::rpcHead(kBearer + fields + lengthLine(10));
         }(),
         431},
        {"not HTTP", "OLA MUNDO\r\n\r\n", 400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = s_calls;
        TcpPeer peer(m_server->port());
        ASSERT_TRUE(peer.send(c.head));
        const std::optional<TcpPeer::Answer> answer = peer.read(2s);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        EXPECT_EQ(answer->header("connection"), "close");
        EXPECT_EQ(answer->header("content-type"), "application/json; charset=utf-8");
        EXPECT_NE(answer->body.find("\"error\""), std::string::npos) << answer->body;
        EXPECT_TRUE(peer.closedWithin(3s));
        // An unchanged count shows that the refusal came before the method ran.
        EXPECT_EQ(s_calls, before);
    }
    expectStillAnswering();
}

// An endless header, or one of countless fields, is cut once it passes 16 KiB: the
// server neither keeps reading nor keeps what it read.
TEST_F(LimitsTest, EndlessOrCountlessHeadersAreCutShort)
{
    struct Case
    {
        const char *name;
        std::string start;
        std::string repeated;
    };
    // Both starts are cut at 60 bytes to leave out the blank line that would end the header; a
    // change to what rpcHead writes must keep that true.
    const Case cases[] = {
        {"one endless field",
         testsupport::rpcHead("").substr(0, 60) + "X-Longo: ", std::string(4096, 'a')},
        {"a hundred thousand fields", testsupport::rpcHead("").substr(0, 60),
         [] {
             std::string fields;
             for (int i = 0; i < 400; ++i)
                 fields += "X" + std::to_string(i) + ": v\r\n";
             return fields;
         }()},
    };
    // Ends the loop when the server never refuses, so that the test fails instead of sending
    // forever.
    constexpr size_t kGiveUpAfter = size_t(64) << 20;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TcpPeer peer(m_server->port());
        size_t sent = 0;
        // A failed send is the sign of refusal here: the server has closed the connection while
        // the client was still writing.
        bool refused = !peer.send(c.start);
        while (!refused && sent < kGiveUpAfter) {
            refused = !peer.send(c.repeated);
            sent += c.repeated.size();
        }
        EXPECT_TRUE(refused);
        // What the server drops after refusing is bounded; sockets buffer a few MiB more.
        EXPECT_LT(sent, size_t(16) << 20);
        EXPECT_TRUE(peer.closedWithin(3s));
    }
    expectStillAnswering();
}

// A chunked request declares no length, so the server can only count the bytes as they come.
TEST_F(LimitsTest, ChunkedBodiesCountAgainstTheLimit)
{
    const std::string head = testsupport::rpcHead(kBearer + "Transfer-Encoding: chunked\r\n");
    {
        SCOPED_TRACE("a small call in chunks");
        TcpPeer peer(m_server->port());
        const int before = s_calls;
        // The cut after byte 20 falls inside the "id" key, so neither chunk is valid JSON alone
        // and the server must join them (20 and 41 bytes) before parsing.
        ASSERT_TRUE(
            peer.send(head + chunk(kCall.substr(0, 20)) + chunk(kCall.substr(20)) + "0\r\n\r\n"));
        const std::optional<TcpPeer::Answer> answer = peer.read(5s);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_NE(answer->body.find("\"pronto\""), std::string::npos) << answer->body;
        EXPECT_EQ(s_calls, before + 1);
    }
    {
        SCOPED_TRACE("chunks over 64 MiB");
        TcpPeer peer(m_server->port());
        ASSERT_TRUE(peer.send(head));
        const std::string piece = chunk(std::string(1 << 20, ' '));
        bool sending = true;
        // Counts from 0 to 64 MiB inclusive in steps of 1 MiB, which is 65 pieces and so one above
        // the limit. The server may refuse earlier and make a send fail, which ends the loop.
        for (uint64_t body = 0; sending && body <= kLimit; body += 1 << 20)
            sending = peer.send(piece);
        if (sending)
            peer.send("0\r\n\r\n");
        // Read even after a failed send, as the answer may have arrived before the connection was
        // closed for writing.
        const std::optional<TcpPeer::Answer> answer = peer.read(10s);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 413);
        EXPECT_NE(answer->body.find("64 MiB"), std::string::npos) << answer->body;
        EXPECT_TRUE(peer.closedWithin(3s));
    }
    expectStillAnswering();
}

TEST_F(LimitsTest, ContinueOnlyForAnAdmittedRequest)
{
    const std::string expect = "Expect: 100-continue\r\n" + lengthLine(kCall.size());
    {
        SCOPED_TRACE("right token");
        TcpPeer peer(m_server->port());
        ASSERT_TRUE(peer.send(testsupport::rpcHead(kBearer + expect)));
        // The body is held back until the interim answer has come; sent earlier, it would hide a
        // server that never gives one.
        ASSERT_TRUE(peer.readContinue(2s));
        ASSERT_TRUE(peer.send(kCall));
        const std::optional<TcpPeer::Answer> answer = peer.read(5s);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
    }
    {
        SCOPED_TRACE("no token");
        TcpPeer peer(m_server->port());
        ASSERT_TRUE(peer.send(testsupport::rpcHead(expect)));
        // The final refusal must come in place of the invitation to send the body.
        const std::optional<TcpPeer::Answer> answer = peer.read(2s);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 401);
        EXPECT_EQ(answer->header("www-authenticate"), "Bearer");
    }
}

}  // namespace
