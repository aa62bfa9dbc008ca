#pragma once

#include "ScriptedMethods.h"

#include "frame/core/NetConnection.h"
#include "frame/core/Settings.h"
#include "tests/support/ServerFixture.h"

#include <gtest/gtest.h>

#include <memory>

// The real server in process on a fresh SQLite database, with an access token and the
// scripted method bodies, and a NetConnection opened to it through the settings.
class ConnectedServer : public testing::Test
{
protected:
    static constexpr const char *token = "conexao-teste-9f3a";

    void SetUp() override
    {
        FISCAL_OPEN_TEST_DATABASE(m_database, testsupport::Backend::SQLite);
        scripted::reset();
        testsupport::ServerConfig config;
        config.token = token;
        m_server = std::make_unique<testsupport::InProcessServer>(m_database->url(),
                                                                  scripted::table(), config);
        pointAt(m_server->port(), QString::fromLatin1(token));
        m_net.connect();
    }

    void TearDown() override
    {
        m_net.disconnect();  // a kept-alive socket would hold the server's stop
        m_server.reset();
        frame::Settings::clearOverrides();
    }

    static void pointAt(int port, const QString &accessToken)
    {
        frame::Settings::clearOverrides();
        frame::Settings::setValue(QStringLiteral("server/url"), QStringLiteral("127.0.0.1"));
        frame::Settings::setValue(QStringLiteral("server/port"), port);
        frame::Settings::setValue(QStringLiteral("server/token"), accessToken);
    }

    std::unique_ptr<testsupport::TestDatabase> m_database;
    std::unique_ptr<testsupport::InProcessServer> m_server;
    frame::NetConnection m_net;
};
