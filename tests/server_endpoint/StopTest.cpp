// Stopping, as SIGTERM does: the request being run is answered, every other connection
// (idle, half-sent) is closed at once, and nothing new gets in.
#include "tests/server_endpoint/Gate.h"
#include "tests/server_endpoint/TcpPeer.h"
#include "tests/support/ServerFixture.h"

#include "server/rpc/MethodContext.h"

#include <gtest/gtest.h>

#include <future>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using testsupport::TcpPeer;

namespace {

testsupport::Gate *s_gate = nullptr;

TEST(StopTest, AnswersTheRequestInFlightAndClosesEveryOtherConnection)
{
    std::unique_ptr<testsupport::TestDatabase> db;
    FISCAL_OPEN_TEST_DATABASE(db, testsupport::Backend::SQLite);
    testsupport::Gate gate;
    s_gate = &gate;
    server::MethodTable table;
    table.implement(u"getParametros", [](server::MethodContext &) {
        s_gate->pass();
        return frame::Value(u"pronto"_s);
    });
    testsupport::InProcessServer server(db->url(), std::move(table), {.workers = 2});
    const int port = server.port();

    auto inFlight = std::async(std::launch::async, [port] {
        return testsupport::RawClient(port).call(u"getParametros"_s);
    });
    ASSERT_TRUE(gate.waitForEntered(1, 5s));
    TcpPeer idle(port);
    ASSERT_TRUE(idle.send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n"));
    ASSERT_TRUE(idle.read(2s));
    TcpPeer slowHeader(port);
    ASSERT_TRUE(slowHeader.send("GET /hea"));
    TcpPeer slowBody(port);
    ASSERT_TRUE(slowBody.send(testsupport::rpcHead("Content-Length: 100\r\n") + "{"));
    TcpPeer silent(port);

    auto stopping = std::async(std::launch::async, [&server] { server.stop(); });
    for (TcpPeer *peer : {&idle, &slowHeader, &slowBody, &silent})
        EXPECT_TRUE(peer->closedWithin(2s));
    EXPECT_EQ(stopping.wait_for(200ms), std::future_status::timeout);  // one still runs

    gate.open();
    const frame::rpc::Reply reply = inFlight.get();
    EXPECT_TRUE(reply.ok) << reply.message.toStdString();
    EXPECT_EQ(reply.result, frame::Value(u"pronto"_s));
    EXPECT_EQ(stopping.wait_for(5s), std::future_status::ready);

    TcpPeer late(port);
    EXPECT_TRUE(!late.connected() || late.closedWithin(1s));
    s_gate = nullptr;
}

}  // namespace
