/*
 * Checks what NetConnection reports when its settings are unusable, the server is out of reach, or
 * the peer breaks off, stays silent or answers badly. Each test points the settings at a loopback
 * port, mostly that of a FaultServer in one mode, then connects, calls and looks at the text of
 * the ConnectionError. The peer's counters tell what reached it, which separates a call refused
 * locally from one sent once or twice. The settings are shared static state, so they are cleared
 * before and after each test.
 */
#include "ConnectionErrorText.h"
#include "FaultServer.h"

#include "frame/core/NetConnection.h"
#include "frame/core/Settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using frame::NetConnection;
using frame::Settings;
using testing::HasSubstr;

namespace {

class NetConnectionFaultTest : public testing::Test
{
protected:
    void SetUp() override { Settings::clearOverrides(); }
    void TearDown() override { Settings::clearOverrides(); }

    static void pointAt(const QVariant &port, const QString &url = u"127.0.0.1"_s)
    {
        Settings::setValue(u"server/url"_s, url);
        Settings::setValue(u"server/port"_s, port);
    }
};

TEST_F(NetConnectionFaultTest, ConnectFailsWithClearText)
{
    // Kept in a variable because several rows use the port and the first also expects its number
    // in the text.
    const int refused = closedPort();
    FaultServer unavailable(FaultServer::Mode::HealthUnavailable);
    const struct
    {
        QString url;
        // A QVariant, so that a row can hold a port that is not a number, or 70000, which is above
        // the highest port, 65535.
        QVariant port;
        std::string expected;
    } cases[] = {
        {u"127.0.0.1"_s, refused,
         "Não foi possível conectar ao servidor de aplicação em 127.0.0.1:" +
             std::to_string(refused) + ". Verifique se o servidor está em execução"},
        {u"127.0.0.1"_s, u"porta"_s, "não está configurado corretamente"},
        {u"127.0.0.1"_s, 70000, "não está configurado corretamente"},
        {u"ftp://127.0.0.1"_s, refused, "não está configurado corretamente"},
        {u""_s, refused, "não está configurado corretamente"},
        {u"127.0.0.1"_s, unavailable.port(), "não consegue acessar o banco de dados"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url.toStdString() + " " + c.port.toString().toStdString());
        pointAt(c.port, c.url);
        NetConnection net;
        EXPECT_THAT(connectionErrorOf([&] { net.connect(); }), HasSubstr(c.expected));
        EXPECT_FALSE(net.connected());
    }
}

TEST_F(NetConnectionFaultTest, HostWithSchemeConnects)
{
    FaultServer peer(FaultServer::Mode::AnswerThenClose);
    pointAt(peer.port(), u"http://127.0.0.1"_s);
    NetConnection net;
    net.connect();
    EXPECT_TRUE(net.connected());
    // The address shows host and port only; the scheme from the setting is dropped.
    EXPECT_EQ(net.address(), u"127.0.0.1:%1"_s.arg(peer.port()));
}

TEST_F(NetConnectionFaultTest, CallOnClosedConnectionIsRefused)
{
    FaultServer peer(FaultServer::Mode::AnswerThenClose);
    pointAt(peer.port());
    NetConnection net;
    // Covers a connection that was never opened; the second call covers one opened and closed
    // again. Both must give the same text.
    const std::string never = connectionErrorOf([&] { net.call(u"GetRegra"_s, {}); });
    net.connect();
    net.disconnect();
    const std::string closed = connectionErrorOf([&] { net.call(u"GetRegra"_s, {}); });
    for (const std::string &text : {never, closed})
        EXPECT_THAT(text, HasSubstr("não está aberta; a chamada GetRegra não foi feita"));
    // The peer was there to be called, so zero shows that the refusal happened on the client's
    // side.
    EXPECT_EQ(peer.callsReceived(), 0);
}

// Each fault gets its own text, and the call is never sent a second time: the server may
// have applied it.
TEST_F(NetConnectionFaultTest, FailedCallsGiveDistinctTextsAndAreSentOnce)
{
    // The Silent peer never answers, so that row ends only through this limit.
    Settings::setValue(u"server/readTimeout"_s, 1);
    const struct
    {
        FaultServer::Mode mode;
        std::string expected;
    } cases[] = {
        {FaultServer::Mode::CloseOnCall, "foi interrompida durante a chamada SetRegra"},
        {FaultServer::Mode::Silent, "não respondeu à chamada SetRegra no tempo limite"},
        {FaultServer::Mode::Status500, "falhou ao atender a chamada SetRegra (HTTP 500)"},
        {FaultServer::Mode::Garbage, "enviou uma resposta inválida à chamada SetRegra"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        // A new peer for each row starts its call count at zero.
        FaultServer peer(c.mode);
        pointAt(peer.port());
        NetConnection net;
        net.connect();
        const std::string text = connectionErrorOf([&] { net.call(u"SetRegra"_s, {}); });
        EXPECT_THAT(text, HasSubstr(c.expected));
        EXPECT_THAT(text, HasSubstr("127.0.0.1:" + std::to_string(peer.port())));
        EXPECT_EQ(peer.callsReceived(), 1);
        // A failed call does not count as a disconnect; the object stays open for further calls.
        EXPECT_TRUE(net.connected());
    }
}

// A server that closes kept-alive sockets between calls costs a new socket, not an error.
TEST_F(NetConnectionFaultTest, PeerClosingIdleSocketIsReopened)
{
    FaultServer peer(FaultServer::Mode::AnswerThenClose);
    pointAt(peer.port());
    NetConnection net;
    net.connect();
    for (const QString &method : {u"GetRegra"_s, u"getParametros"_s}) {
        // Read before the call, because the peer may close its socket before the call has even
        // returned.
        const int closedBefore = peer.socketsClosed();
        const frame::ServerResult result = net.call(method, {});
        EXPECT_FALSE(result.isError);
        EXPECT_EQ(result.value.toString(), method);
        // Waits until the peer has really closed, so the second call surely meets a dead socket
        // instead of racing with the close.
        while (peer.socketsClosed() == closedBefore)
            std::this_thread::yield();
    }
    EXPECT_EQ(peer.callsReceived(), 2);
}

}  // namespace
