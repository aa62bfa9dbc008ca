// Clients that are slow, idle or too many: they cost the server sockets, never workers,
// and each limit is answered the way the protocol says.
#include "tests/server_endpoint/Gate.h"
#include "tests/server_endpoint/TcpPeer.h"
#include "tests/support/ServerFixture.h"

#include "server/rpc/MethodContext.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testsupport::TcpPeer;

namespace {

const std::string kHealth = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

// Method implementations are plain functions: the gate they pass is the running test's.
testsupport::Gate *s_gate = nullptr;

server::MethodTable readyTable()
{
    server::MethodTable table;
    table.implement(u"getParametros", [](server::MethodContext &) {
        if (s_gate)
            s_gate->pass();
        return frame::Value(u"pronto"_s);
    });
    return table;
}

class SlowClientsTest : public ::testing::Test
{
protected:
    void SetUp() override { FISCAL_OPEN_TEST_DATABASE(m_db, testsupport::Backend::SQLite); }

    void TearDown() override
    {
        m_server.reset();
        s_gate = nullptr;
    }

    void start(testsupport::ServerConfig config, testsupport::Gate *gate = nullptr)
    {
        s_gate = gate;
        m_server =
            std::make_unique<testsupport::InProcessServer>(m_db->url(), readyTable(), config);
    }

    std::unique_ptr<testsupport::TestDatabase> m_db;
    std::unique_ptr<testsupport::InProcessServer> m_server;
};

QJsonObject errorOf(const std::string &body)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(body))
        .object()
        .value(u"error"_s)
        .toObject();
}

TEST_F(SlowClientsTest, SlowAndIdleClientsHoldNobodyUp)
{
    constexpr auto kHeaderTimeout = 3s;
    start({.workers = 2,
           .adjust = [&](server::HttpOptions &o) { o.headerTimeout = kHeaderTimeout; }});
    std::vector<std::unique_ptr<TcpPeer>> idle, slow;
    for (int i = 0; i < 32; ++i) {
        idle.push_back(std::make_unique<TcpPeer>(m_server->port()));
        ASSERT_TRUE(idle.back()->send(kHealth));
        ASSERT_TRUE(idle.back()->read(5s)) << "idle client " << i;
        slow.push_back(std::make_unique<TcpPeer>(m_server->port()));
    }
    testsupport::RawClient client(m_server->port());
    const Clock::time_point start = Clock::now();
    Clock::duration slowest{};
    int calls = 0;
    size_t sentBytes = 0;
    while (Clock::now() - start < 2500ms) {
        // One header byte a second from each slow client.
        if (Clock::now() - start >= std::chrono::seconds(sentBytes)) {
            for (const auto &peer : slow)
                peer->send(kHealth.substr(sentBytes, 1));
            ++sentBytes;
        }
        const Clock::time_point asked = Clock::now();
        const frame::rpc::Reply reply = client.call(u"getParametros"_s);
        slowest = std::max(slowest, Clock::now() - asked);
        EXPECT_TRUE(reply.ok) << reply.message.toStdString();
        ++calls;
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_GE(calls, 10);
    EXPECT_LT(slowest, 1s);
    // The slow ones are cut at the header timeout; the idle ones may still ask.
    for (const auto &peer : slow)
        EXPECT_TRUE(peer->closedWithin(kHeaderTimeout + 2s));
    ASSERT_TRUE(idle.front()->send(kHealth));
    const std::optional<TcpPeer::Answer> answer = idle.front()->read(2s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
}

// Each timeout cuts its own kind of slowness, not sooner and not much later.
TEST_F(SlowClientsTest, EachTimeoutCutsItsKindOfSlowness)
{
    start({.adjust = [](server::HttpOptions &o) {
        o.headerTimeout = 1s;
        o.bodyTimeout = 1s;
        o.idleTimeout = 1s;
    }});
    struct Case
    {
        const char *name;
        std::string atOnce;    // sent first
        std::string trickled;  // then one byte every 100 ms
    };
    const std::string slowBody =
        testsupport::rpcHead("Content-Length: 100\r\n") + std::string(1, '{');
    const Case cases[] = {
        {"header arriving slowly", "G", kHealth.substr(1)},
        {"body arriving slowly", slowBody, std::string(99, ' ')},
        {"idle after a request", kHealth, {}},
        {"silent from the start", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TcpPeer peer(m_server->port());
        const Clock::time_point start = Clock::now();
        ASSERT_TRUE(peer.send(c.atOnce));
        if (c.atOnce == kHealth) {
            ASSERT_TRUE(peer.read(2s));
        }
        bool closed = false;
        for (size_t i = 0; !closed && Clock::now() - start < 5s; ++i) {
            if (i < c.trickled.size())
                peer.send(c.trickled.substr(i, 1));
            closed = peer.closedWithin(100ms);
        }
        const auto elapsed = Clock::now() - start;
        EXPECT_TRUE(closed);
        EXPECT_GE(elapsed, 900ms);
        EXPECT_LT(elapsed, 3s);
    }
}

TEST_F(SlowClientsTest, ConnectionsOverTheLimitGet503)
{
    start({.adjust = [](server::HttpOptions &o) { o.maxConnections = 4; }});
    std::vector<std::unique_ptr<TcpPeer>> open;
    for (int i = 0; i < 4; ++i) {
        open.push_back(std::make_unique<TcpPeer>(m_server->port()));
        ASSERT_TRUE(open.back()->send(kHealth));
        ASSERT_TRUE(open.back()->read(2s));
    }
    TcpPeer over(m_server->port());
    over.send(kHealth);
    const std::optional<TcpPeer::Answer> refused = over.read(2s);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    EXPECT_EQ(errorOf(refused->body).value(u"code"_s).toInt(), -32000);
    EXPECT_TRUE(
        errorOf(refused->body).value(u"message"_s).toString().contains(u"limite de conexões"_s))
        << refused->body;
    EXPECT_TRUE(over.closedWithin(3s));

    // A place freed is a place taken: the next client gets in.
    open.front()->close();
    bool answered = false;
    for (int attempt = 0; attempt < 20 && !answered; ++attempt) {
        TcpPeer next(m_server->port());
        next.send(kHealth);
        const std::optional<TcpPeer::Answer> answer = next.read(2s);
        answered = answer && answer->status == 200;
        if (!answered)
            std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(answered);
}

TEST_F(SlowClientsTest, QueueWaitOverTheLimitGets503AndHealthStillAnswers)
{
    testsupport::Gate gate;
    start({.workers = 1, .adjust = [](server::HttpOptions &o) { o.maxQueueWait = 300ms; }}, &gate);
    auto held = std::async(std::launch::async, [port = m_server->port()] {
        return testsupport::RawClient(port).call(u"getParametros"_s);
    });
    ASSERT_TRUE(gate.waitForEntered(1, 5s));

    testsupport::RawClient client(m_server->port());
    const Clock::time_point asked = Clock::now();
    const testsupport::HttpReply queued =
        client.post(frame::rpc::writeRequest(2, u"getParametros"_s, {}));
    const auto waited = Clock::now() - asked;
    EXPECT_EQ(queued.status, 503);
    const QJsonObject error = errorOf(queued.body.toStdString());
    EXPECT_EQ(error.value(u"code"_s).toInt(), -32000);
    EXPECT_TRUE(error.value(u"message"_s).toString().contains(u"sobrecarregado"_s))
        << queued.body.toStdString();
    EXPECT_GE(waited, 250ms);
    EXPECT_LT(waited, 2s);

    EXPECT_EQ(client.get("/health").status, 200);  // no worker is free, /health answers
    gate.open();
    EXPECT_TRUE(held.get().ok);
    EXPECT_EQ(gate.entered(), 1);  // the refused request never ran
    EXPECT_TRUE(client.call(u"getParametros"_s).ok);
}

}  // namespace
