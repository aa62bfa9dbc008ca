// A short run of the load generator against the real server: every client is answered,
// nothing fails. Under ThreadSanitizer this is the front under concurrency. How fast the
// answers come is the benchmark's business: the run lasts until every client has had its
// answer, with a deadline generous enough for a slow, loaded machine.
#include "tests/support/LoadGenerator.h"
#include "tests/support/ServerFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kDeadline = std::chrono::seconds(120);

TEST(LoadTest, EveryKeepAliveClientIsAnswered)
{
    testsupport::raiseFileLimit();
    std::unique_ptr<testsupport::TestDatabase> db;
    FISCAL_OPEN_TEST_DATABASE(db, testsupport::Backend::SQLite);
    const QByteArray token = QByteArrayLiteral("carga-0123456789");
    testsupport::InProcessServer server(
        db->url(), testsupport::builtMethods(),
        {.token = token,
         .workers = 8,
         // A thousand calls queued on a slow machine must
         // wait their turn rather than be turned away.
         .adjust = [](server::HttpOptions &o) { o.maxQueueWait = kDeadline; }});
    const QByteArray call = frame::rpc::writeRequest(1, u"getParametros"_s, {});
    const std::string request = testsupport::rpcRequest(call.toStdString(), token.toStdString());
    for (const int clients : {64, 1000}) {
        SCOPED_TRACE(clients);
        const testsupport::LoadResult result =
            testsupport::runLoad({.port = server.port(),
                                  .clients = clients,
                                  .duration = std::chrono::seconds(1),
                                  .answerDeadline = kDeadline,
                                  .request = request});
        EXPECT_EQ(result.unanswered, 0);
        EXPECT_EQ(result.failures, 0u);
        EXPECT_GE(result.answers, uint64_t(clients));
    }
}

}  // namespace
