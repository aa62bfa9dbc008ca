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
