/*
 * Starts a server in the test's own process and talks to it over its port, to check who may run a
 * method and how the server behaves when its database is missing or drops a connection. The one
 * method, getParametros, adds to a shared counter, so a test can tell a method that ran from a
 * reply that merely looks right. Tests read the counter before a request and compare the
 * difference afterwards, as it is never reset. The /health page is checked next to the calls.
 */
#include "tests/support/ServerFixture.h"

#include "server/rpc/MethodContext.h"
#include "server/transport/Health.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;
using frame::Value;

namespace {

// Atomic because the server's handler writes it while the test reads it. It keeps its value from
// one test to the next.
std::atomic<int> s_calls{0};

server::MethodTable countingTable()
{
    server::MethodTable table;
    table.implement(u"getParametros", [](server::MethodContext &) {
        ++s_calls;
        return Value(u"pronto"_s);
    });
    return table;
}

const QByteArray kToken = QByteArrayLiteral("t0k3n-de-teste-0123456789");

QJsonObject json(const QByteArray &body)
{
    // A body that is not JSON gives an empty object, so a bad reply shows up as a failed
    // comparison of its values.
    return QJsonDocument::fromJson(body).object();
}

TEST(AccessTest, OnlyTheRightBearerTokenRunsAMethod)
{
    std::unique_ptr<testsupport::TestDatabase> db;
    FISCAL_OPEN_TEST_DATABASE(db, testsupport::Backend::SQLite);
    testsupport::InProcessServer server(db->url(), countingTable(), {.token = kToken});
    testsupport::RawClient client(server.port());
    const QByteArray request = frame::rpc::writeRequest(1, u"getParametros"_s, {});

    struct Case
    {
        const char *name;
        QByteArray authorization;  // empty: no header
        int status;
    };
    // The wrong tokens differ in the last character, lack it, or have one more, so a comparison
    // that stopped at the shorter length would let one through. The last case shows that the
    // scheme's name is matched without regard to case.
    const Case cases[] = {
        {"no header", {}, 401},
        {"wrong token", "Bearer t0k3n-de-teste-0123456788", 401},
        {"token cut short", "Bearer t0k3n-de-teste-012345678", 401},
        {"token with more after it", "Bearer " + kToken + "9", 401},
        {"another scheme", "Basic " + kToken, 401},
        {"scheme alone", "Bearer", 401},
        {"right token", "Bearer " + kToken, 200},
        {"scheme in lower case", "bearer " + kToken, 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = s_calls;
        testsupport::Headers headers;
        // The empty case sends no Authorization header at all, which is different from sending one
        // with an empty value.
        if (!c.authorization.isEmpty())
            headers.append({"Authorization", c.authorization});
        const testsupport::HttpReply reply = client.post(request, headers);
        EXPECT_EQ(reply.status, c.status);
        // A refusal must come before the method runs: the counter moves by one for status 200 and
        // by nothing for 401.
        EXPECT_EQ(s_calls - before, c.status == 200 ? 1 : 0);
        if (c.status == 401) {
            EXPECT_EQ(reply.header("WWW-Authenticate"), QByteArray("Bearer"));
            // Some refused requests do carry the full token, such as the one with "Basic", so this
            // would notice a reply that echoes the header.
            EXPECT_FALSE(reply.body.contains(kToken));
            EXPECT_TRUE(json(reply.body)
                            .value(u"error"_s)
                            .toObject()
                            .value(u"message"_s)
                            .toString()
                            .startsWith(u"Acesso negado"_s));
        }
    }
    // /health stays open for load balancers and tells nothing secret.
    EXPECT_EQ(client.get("/health").status, 200);
}

TEST(AccessTest, HealthAnswersWhileTheDatabaseDoes)
{
    std::unique_ptr<testsupport::TestDatabase> db;
    FISCAL_OPEN_TEST_DATABASE(db, testsupport::Backend::SQLite);
    testsupport::InProcessServer server(db->url(), countingTable());
    testsupport::RawClient client(server.port());
    const testsupport::HttpReply reply = client.get("/health");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(json(reply.body),
              (QJsonObject{{u"status"_s, u"ok"_s}, {u"version"_s, server::serverVersion()}}));
}

TEST(AccessTest, UnreachableDatabaseGives503AndCode3AndTheServerStaysUp)
{
    const QTemporaryDir dir;
    server::DatabaseUrl missing;
    // SQLite can create a missing file but not a missing folder, so opening this path fails each
    // time it is tried.
    missing.path = dir.filePath(u"pasta-que-nao-existe/fiscal.sqlite"_s);
    // With the default preparation left on, the setup would need the database that this test keeps
    // out of reach.
    testsupport::InProcessServer server(missing, countingTable(), {.prepare = false});
    testsupport::RawClient client(server.port());
    // The second round shows that the first failure left the server able to answer, with the same
    // results.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const testsupport::HttpReply health = client.get("/health");
        EXPECT_EQ(health.status, 503);
        EXPECT_EQ(json(health.body).value(u"status"_s).toString(), u"error"_s);
        EXPECT_FALSE(json(health.body).value(u"reason"_s).toString().isEmpty());

        const int before = s_calls;
        const frame::rpc::Reply reply = client.call(u"getParametros"_s);
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.code, 3);
        // Code 3 comes back without the method having run, though the method itself uses no
        // database.
        EXPECT_EQ(s_calls, before);
    }
}

}  // namespace

namespace {

// The database drops the worker's connection (a restart, an administrator): the next
// request opens a new one instead of failing.
TEST(AccessTest, ReconnectsAfterTheDatabaseDroppedTheConnection)
{
    std::unique_ptr<testsupport::TestDatabase> db;
    FISCAL_OPEN_TEST_DATABASE(db, testsupport::Backend::PostgreSQL);
    // With a single worker, the call after the connections are ended has to be served by the same
    // worker that served the first one.
    testsupport::InProcessServer server(db->url(), countingTable(), {.workers = 1});
    testsupport::RawClient client(server.port());
    ASSERT_TRUE(client.call(u"getParametros"_s).ok);

    QSqlQuery kill(db->connection());
    // Ends the other sessions of the test database and spares the one running this query, which is
    // needed to read the result.
    ASSERT_TRUE(
        kill.exec(u"SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                  u"WHERE datname = current_database() AND pid <> pg_backend_pid()"_s))
        << kill.lastError().text().toStdString();
    // At least one row means another session was there to end; without it the rest of the test
    // would prove nothing.
    ASSERT_TRUE(kill.next());

    const int before = s_calls;
    const frame::rpc::Reply reply = client.call(u"getParametros"_s);
    EXPECT_TRUE(reply.ok) << reply.message.toStdString();
    // Exactly one more run: the reconnection must not make the method run twice.
    EXPECT_EQ(s_calls, before + 1);
    EXPECT_EQ(client.get("/health").status, 200);
}

}  // namespace
