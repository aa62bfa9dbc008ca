// A token the front does not know makes it read the stored tokens again: at most once per
// interval however many such tokens come, and on a thread of its own, so a reload that
// waits for the database holds up no other connection.
#include "tests/support/ServerFixture.h"

#include "server/database/AccessTokenStore.h"
#include "server/database/Transaction.h"
#include "server/transport/AccessToken.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using testsupport::Backend;
using testsupport::RawClient;
using Clock = std::chrono::steady_clock;

namespace {

const QByteArray kStartToken = "token-de-inicio-7c1e";

class TokenReloadTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override { FISCAL_OPEN_TEST_DATABASE(m_db, GetParam()); }
    void TearDown() override
    {
        m_server.reset();
        m_db.reset();
    }

    void serve(std::chrono::milliseconds reloadEvery, int ioThreads = 2)
    {
        testsupport::ServerConfig config;
        config.token = kStartToken;
        config.adjust = [=](server::HttpOptions &o) {
            o.tokenReload = reloadEvery;
            o.ioThreads = ioThreads;
        };
        m_server = std::make_unique<testsupport::InProcessServer>(
            m_db->url(), testsupport::builtMethods(), config);
    }
    int port() const { return m_server->port(); }

    // A live token of `user`, written as another process would, behind the server's back.
    QByteArray storeToken(const QString &user)
    {
        const QByteArray token = server::newAccessToken();
        sql::Transaction tx(m_db->direct(), true);
        server::tokenstore::add(m_db->direct(), server::tokenHash(token), user);
        tx.commit();
        return token;
    }

    int callStatus(const QByteArray &token)
    {
        const frame::rpc::Reply reply = RawClient(port(), token).call(u"getParametros"_s);
        return reply.ok ? 200 : reply.code;
    }

    std::unique_ptr<testsupport::TestDatabase> m_db;
    std::unique_ptr<testsupport::InProcessServer> m_server;
};

TEST_P(TokenReloadTest, UnknownTokensReadTheStoredOnesAtMostOncePerInterval)
{
    constexpr auto interval = 3s;
    serve(interval);
    const auto firstMiss = Clock::now();
    EXPECT_EQ(callStatus(server::newAccessToken()), 401) << "unknown: read again, still unknown";

    const QByteArray stored = storeToken(u"ana.fiscal"_s);
    EXPECT_EQ(callStatus(stored), 401) << "within the interval the set is not read again";
    ASSERT_LT(Clock::now() - firstMiss, interval) << "too slow a machine to see the limit";

    std::this_thread::sleep_until(firstMiss + interval + 100ms);
    EXPECT_EQ(callStatus(stored), 200) << "after the interval the next miss reads the set";
    EXPECT_EQ(callStatus(stored), 200) << "and the token is then known from memory";
}

INSTANTIATE_TEST_SUITE_P(Backends, TokenReloadTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<Backend> &info) {
                             return testsupport::backendName(info.param).toStdString();
                         });

// PostgreSQL can make the reload wait on purpose: a lock on the token table.
class TokenReloadWaitTest : public TokenReloadTest
{
protected:
    // How many sessions of the test's database wait for a lock right now.
    int lockWaiters()
    {
        sql::Rows rows = m_db->direct().run(
            u"SELECT COUNT(*) FROM pg_stat_activity "
            u"WHERE wait_event_type = 'Lock' AND datname = current_database()"_s);
        return rows.next() ? int(rows.integer(0)) : -1;
    }

    bool waitForLockWaiters(int count)
    {
        const auto until = Clock::now() + 20s;
        while (lockWaiters() != count && Clock::now() < until)
            std::this_thread::sleep_for(10ms);
        return lockWaiters() == count;
    }
};

TEST_P(TokenReloadWaitTest, AReloadWaitingForTheDatabaseHoldsUpNoOtherConnection)
{
    serve(0ms, 1);  // one I/O thread: a reload run on it would stop every connection
    const QByteArray stored = storeToken(u"ana.fiscal"_s);
    QSqlDatabase locker = m_db->connection();
    ASSERT_TRUE(locker.transaction());
    QSqlQuery lock(locker);
    ASSERT_TRUE(lock.exec(u"LOCK TABLE TOKENACESSO IN ACCESS EXCLUSIVE MODE"_s));

    std::future<int> waiting = std::async(std::launch::async, [&] { return callStatus(stored); });
    ASSERT_TRUE(waitForLockWaiters(1)) << "the reload should wait for the lock";

    RawClient startClient(port(), kStartToken);
    EXPECT_EQ(startClient.get("/health").status, 200);
    EXPECT_TRUE(startClient.call(u"getParametros"_s).ok);
    EXPECT_EQ(waiting.wait_for(0s), std::future_status::timeout);
    EXPECT_EQ(lockWaiters(), 1) << "both answered while the reload still waited";

    ASSERT_TRUE(locker.rollback());
    EXPECT_EQ(waiting.get(), 200) << "the reload found the token once the lock went";
}

INSTANTIATE_TEST_SUITE_P(Backends, TokenReloadWaitTest, ::testing::Values(Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<Backend> &info) {
                             return testsupport::backendName(info.param).toStdString();
                         });

}  // namespace
