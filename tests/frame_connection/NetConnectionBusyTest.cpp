// A busy server answers 503 with its own Portuguese text; the connection shows that text,
// not a generic HTTP failure.
#include "ConnectionErrorText.h"

#include "frame/core/NetConnection.h"
#include "frame/core/Settings.h"
#include "server/rpc/MethodContext.h"
#include "tests/server_endpoint/Gate.h"
#include "tests/support/ServerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using frame::NetConnection;
using frame::Settings;
using testing::HasSubstr;

namespace {

const QByteArray kToken = "conexao-ocupada-41d2";

// The gate the running test's getParametros passes.
testsupport::Gate *s_gate = nullptr;

// The only method holds its worker at the running test's gate, so a test decides how long that
// worker stays busy.
server::MethodTable gatedTable()
{
    server::MethodTable table;
    table.implement(u"getParametros", [](server::MethodContext &) {
        if (s_gate)
            s_gate->pass();
        return frame::Value(u"pronto"_s);
    });
    return table;
}

class NetConnectionBusyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FISCAL_OPEN_TEST_DATABASE(m_db, testsupport::Backend::SQLite);
        s_gate = &m_gate;
    }
    void TearDown() override
    {
        // Opened first, so that a call still held at the gate can finish before the server goes.
        // s_gate is cleared after the server, because the method body reads it.
        m_gate.open();
        m_server.reset();
        s_gate = nullptr;
        Settings::clearOverrides();
    }

    void serve(std::function<void(server::HttpOptions &)> adjust)
    {
        testsupport::ServerConfig config;
        config.token = kToken;
        // With one worker, a single held call is enough to make the next one queue.
        config.workers = 1;
        config.adjust = std::move(adjust);
        m_server =
            std::make_unique<testsupport::InProcessServer>(m_db->url(), gatedTable(), config);
        Settings::clearOverrides();
        Settings::setValue(u"server/url"_s, u"127.0.0.1"_s);
        Settings::setValue(u"server/port"_s, m_server->port());
        Settings::setValue(u"server/token"_s, QString::fromLatin1(kToken));
    }

    testsupport::Gate m_gate;
    std::unique_ptr<testsupport::TestDatabase> m_db;
    std::unique_ptr<testsupport::InProcessServer> m_server;
};

TEST_F(NetConnectionBusyTest, ACallThatWaitedTooLongInTheQueueShowsTheServersText)
{
    serve([](server::HttpOptions &o) { o.maxQueueWait = 200ms; });
    NetConnection net;
    net.connect();  // the health check has workers of its own
    // This call does not return until the gate opens, so it needs a thread of its own.
    std::future<bool> holder = std::async(std::launch::async, [this] {
        return testsupport::RawClient(m_server->port(), kToken).call(u"getParametros"_s).ok;
    });
    // Without this wait the call below could reach the worker first and be held at the gate itself
    // instead of queueing.
    ASSERT_TRUE(m_gate.waitForEntered(1, 20s)) << "the only worker should be taken";

    // The gate stays closed throughout, so the worker cannot get free and only the 200 ms queue
    // limit can end this call.
    const std::string text = connectionErrorOf([&] { net.call(u"getParametros"_s, {}); });
    EXPECT_THAT(text, HasSubstr("O servidor de aplicação está sobrecarregado e não atendeu a "
                                "requisição a tempo. Nenhuma alteração foi gravada"));
    EXPECT_THAT(text, testing::Not(HasSubstr("HTTP 503")));

    m_gate.open();
    // The held call still succeeds: the limit is on waiting in the queue, not on running.
    EXPECT_TRUE(holder.get());
    EXPECT_TRUE(net.connected());
    EXPECT_EQ(net.call(u"getParametros"_s, {}).value.toString(), u"pronto"_s)
        << "the same connection serves the next call";
    // The two entries are the holder's call and the last one; a refused call that ran after all
    // would make a third.
    EXPECT_EQ(m_gate.entered(), 2) << "the refused call never ran";
}

TEST_F(NetConnectionBusyTest, AConnectionOverTheLimitShowsTheServersText)
{
    serve([](server::HttpOptions &o) { o.maxConnections = 1; });
    // Must outlive the connect below, because its open socket is what uses up the limit of one.
    testsupport::RawClient holder(m_server->port(), kToken);
    ASSERT_EQ(holder.get("/health").status, 200);  // kept alive: the one connection allowed

    NetConnection net;
    // The limit is on connections, so the refusal already comes from connect, before any method is
    // called.
    const std::string text = connectionErrorOf([&] { net.connect(); });
    EXPECT_THAT(text, HasSubstr("O servidor de aplicação atingiu o limite de conexões abertas. "
                                "Tente novamente em instantes."));
    EXPECT_FALSE(net.connected());
}

}  // namespace
