#include "server/ServerOptions.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QStringList split(const char *line)
{
    return QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
}

TEST(ServerOptionsTest, CommandLines)
{
    struct Case
    {
        const char *line;
        const char *token;
        const char *error;  // part of the refusal; nullptr: accepted
    };
    const Case cases[] = {
        {"--database sqlite:dados.sqlite --listen 127.0.0.1:0", "", nullptr},
        {"--database sqlite:d.sqlite --listen [::1]:8091", "", nullptr},
        {"--database sqlite:d.sqlite --listen localhost:8091 --seed demo", "", nullptr},
        {"--database sqlite:d.sqlite --listen 0.0.0.0:8090", "", "FISCAL_SERVER_TOKEN"},
        {"--database sqlite:d.sqlite --listen 0.0.0.0:8090", "", "--add-token"},
        {"--database sqlite:d.sqlite --listen 0.0.0.0:8090", "", "--allow-plain-http"},
        // Stored tokens may do instead of FISCAL_SERVER_TOKEN: the start decides.
        {"--database sqlite:d.sqlite --listen 0.0.0.0:8090 --allow-plain-http", "", nullptr},
        {"--database sqlite:d.sqlite --listen 192.168.0.10:8090", "segredo", "--allow-plain-http"},
        {"--database sqlite:d.sqlite --listen 0.0.0.0:8090 --allow-plain-http", "segredo", nullptr},
        {"--listen 127.0.0.1:8090", "", "--database"},
        {"--database", "", "--database"},
        {"--database mysql://x@h/db", "", "sqlite:"},
        {"--database postgresql://h:5432/erp", "", "usuário"},
        {"--database postgresql://u@h:5432/", "", "banco"},
        {"--database sqlite:d.sqlite --listen 127.0.0.1", "", "HOST:PORTA"},
        {"--database sqlite:d.sqlite --listen 127.0.0.1:70000", "", "HOST:PORTA"},
        {"--database sqlite:d.sqlite --seed tudo", "", "--seed"},
        {"--database sqlite:d.sqlite --workers 0", "", "--workers"},
        {"--database sqlite:d.sqlite --verbose", "", "--verbose"},
        {"--database sqlite:d.sqlite --io-threads 0", "", "--io-threads"},
        {"--database sqlite:d.sqlite --io-threads 65", "", "--io-threads"},
        {"--database sqlite:d.sqlite --max-connections 0", "", "--max-connections"},
        {"--database sqlite:d.sqlite --header-timeout 0", "", "--header-timeout"},
        {"--database sqlite:d.sqlite --body-timeout dez", "", "--body-timeout"},
        {"--database sqlite:d.sqlite --idle-timeout -1", "", "--idle-timeout"},
        {"--database sqlite:d.sqlite --max-queue-wait", "", "--max-queue-wait"},
        {"--database sqlite:d.sqlite --add-token ana.fiscal", "", nullptr},
        {"--database sqlite:d.sqlite --revoke-token ana.fiscal --listen 0.0.0.0:1", "", nullptr},
        {"--add-token ana.fiscal", "", "--database"},
        {"--database sqlite:d.sqlite --add-token", "", "--add-token"},
        {"--database sqlite:d.sqlite --add-token ana --revoke-token ana", "", "só uma"},
        {"--database sqlite:d.sqlite --add-token "
         "nome-de-usuario-com-mais-de-sessenta-caracteres-nao-cabe-na-auditoria",
         "", "de 1 a 60"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const server::ParsedOptions parsed =
            server::parseOptions(split(c.line), QByteArray(c.token), {});
        if (!c.error) {
            EXPECT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
        } else {
            EXPECT_TRUE(parsed.error.contains(QString::fromUtf8(c.error)))
                << parsed.error.toStdString();
        }
    }
}

TEST(ServerOptionsTest, LimitsOfTheFront)
{
    using namespace std::chrono_literals;
    const server::ParsedOptions defaults =
        server::parseOptions(split("--database sqlite:d.sqlite"), {}, {});
    ASSERT_TRUE(defaults.error.isEmpty()) << defaults.error.toStdString();
    EXPECT_EQ(defaults.options.headerTimeout, 10s);
    EXPECT_EQ(defaults.options.bodyTimeout, 60s);
    EXPECT_EQ(defaults.options.idleTimeout, 30s);
    EXPECT_EQ(defaults.options.maxQueueWait, 10s);
    EXPECT_EQ(defaults.options.maxConnections, 10000);

    const server::ParsedOptions parsed = server::parseOptions(
        split("--database sqlite:d.sqlite --workers 8 --io-threads 4 --max-connections 500 "
              "--header-timeout 2.5 --body-timeout 30 --idle-timeout 5 --max-queue-wait 0.25"),
        {}, {});
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    const server::ServerOptions &o = parsed.options;
    EXPECT_EQ(o.workers, 8);
    EXPECT_EQ(o.ioThreads, 4);
    EXPECT_EQ(o.maxConnections, 500);
    EXPECT_EQ(o.headerTimeout, 2500ms);
    EXPECT_EQ(o.bodyTimeout, 30s);
    EXPECT_EQ(o.idleTimeout, 5s);
    EXPECT_EQ(o.maxQueueWait, 250ms);
}

TEST(ServerOptionsTest, TokenCommandsNameTheirUser)
{
    struct Case
    {
        const char *line;
        server::ServerOptions::Command command;
        const char *user;
    };
    using Command = server::ServerOptions::Command;
    const Case cases[] = {
        {"--database sqlite:d.sqlite", Command::Serve, ""},
        {"--database sqlite:d.sqlite --add-token ana.fiscal", Command::AddToken, "ana.fiscal"},
        {"--revoke-token bruno --database sqlite:d.sqlite", Command::RevokeToken, "bruno"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const server::ParsedOptions parsed = server::parseOptions(split(c.line), {}, {});
        ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
        EXPECT_EQ(parsed.options.command, c.command);
        EXPECT_EQ(parsed.options.tokenUser, QString::fromUtf8(c.user));
    }
}

TEST(ServerOptionsTest, TheStartTokensUserComesFromTheNewNameFirst)
{
    struct Case
    {
        const char *user;    // FISCAL_SERVER_USER; nullptr: unset
        const char *caller;  // FISCAL_SERVER_CALLER; nullptr: unset
        const char *chosen;  // what the server records ("" leaves the default)
    };
    const Case cases[] = {
        {nullptr, nullptr, ""},
        {nullptr, "caixa-01", "caixa-01"},
        {"ana.fiscal", nullptr, "ana.fiscal"},
        {"ana.fiscal", "caixa-01", "ana.fiscal"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.user ? c.user : "-") + " / " + (c.caller ? c.caller : "-"));
        for (const auto &[name, value] : {std::pair{"FISCAL_SERVER_USER", c.user},
                                          std::pair{"FISCAL_SERVER_CALLER", c.caller}}) {
            if (value)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
        EXPECT_EQ(server::userFromEnvironment(), QString::fromUtf8(c.chosen));
        const server::ParsedOptions parsed = server::parseOptions(
            split("--database sqlite:d.sqlite"), {}, server::userFromEnvironment());
        EXPECT_EQ(parsed.options.user,
                  *c.chosen ? QString::fromUtf8(c.chosen) : u"fiscal-desktop"_s);
    }
    qunsetenv("FISCAL_SERVER_USER");
    qunsetenv("FISCAL_SERVER_CALLER");
}

TEST(ServerOptionsTest, ANonLocalServerStartsOnlyWithSomeToken)
{
    struct Case
    {
        const char *host;
        const char *token;
        qsizetype stored;
        bool refused;
    };
    const Case cases[] = {
        {"127.0.0.1", "", 0, false},      {"0.0.0.0", "", 0, true},
        {"0.0.0.0", "segredo", 0, false}, {"0.0.0.0", "", 2, false},
        {"192.168.0.10", "", 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.host) + " " + c.token + " " + std::to_string(c.stored));
        server::ServerOptions options;
        options.host = QString::fromLatin1(c.host);
        options.token = c.token;
        const QString refusal = server::startRefusal(options, c.stored);
        EXPECT_EQ(!refusal.isEmpty(), c.refused) << refusal.toStdString();
        if (c.refused) {
            EXPECT_TRUE(refusal.contains(u"--add-token"_s)) << refusal.toStdString();
        }
    }
}

TEST(ServerOptionsTest, PostgresUrlKeepsThePasswordOutOfEveryText)
{
    const server::ParsedOptions parsed = server::parseOptions(
        split("--database postgresql://fiscal:p%40ss-s3cr3t@db.local:6543/erp --listen "
              "127.0.0.1:9000"),
        {}, u"caixa"_s);
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    const server::DatabaseUrl &url = parsed.options.database;
    EXPECT_EQ(url.user, u"fiscal"_s);
    EXPECT_EQ(url.password, u"p@ss-s3cr3t"_s);
    EXPECT_EQ(url.host, u"db.local"_s);
    EXPECT_EQ(url.port, 6543);
    EXPECT_EQ(url.database, u"erp"_s);
    EXPECT_EQ(url.display(), u"postgresql://fiscal@db.local:6543/erp"_s);
    EXPECT_EQ(parsed.options.user, u"caixa"_s);
    EXPECT_EQ(parsed.options.port, 9000);

    // A refused address names the problem, not the secret.
    const server::ParsedOptions refused = server::parseOptions(
        split("--database postgresql://fiscal:p%40ss-s3cr3t@db.local:6543/ --listen 1.2.3.4:1"), {},
        {});
    EXPECT_FALSE(refused.error.isEmpty());
    EXPECT_FALSE(refused.error.contains(u"s3cr3t"_s));
}

}  // namespace
