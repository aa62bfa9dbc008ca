/*
 * Four threads, each with a connection of its own, run schema creation and the reference load on
 * one database at the same moment. A thread hands back its error as text. After joining them the
 * test expects no error text, the current schema version and a single row in both counted queries,
 * which a repeated load would break.
 */
#include "BackendTest.h"

#include "db/Schema.h"
#include "db/Seed.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Several servers starting together on one database: each creates the schema and runs the
// reference load on a connection of its own thread.
class ConcurrentStartTest : public BackendTest
{
protected:
    // An exception leaving a thread's function would end the process, so it becomes text here; an
    // empty string means success.
    QString startOne()
    {
        try {
            const std::unique_ptr<sql::Connection> db = database().url().connect();
            db::createSchema(*db);
            db::seedReference(*db);
            return {};
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
    }
};

TEST_P(ConcurrentStartTest, SchemaAndReferenceLoadHappenOnce)
{
    constexpr int kServers = 4;
    std::vector<QString> failures(kServers);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kServers; ++i) {
        threads.emplace_back([&, i] {
            ++ready;
            // Holds every thread until the fourth has arrived, so the starts really overlap.
            while (ready.load() < kServers)
                std::this_thread::yield();
            // Each thread writes its own element of a vector sized beforehand, so no lock is
            // needed.
            failures[i] = startOne();
        });
    }
    for (std::thread &t : threads)
        t.join();
    for (int i = 0; i < kServers; ++i)
        EXPECT_TRUE(failures[i].isEmpty()) << i << ": " << qPrintable(failures[i]);
    EXPECT_EQ(db::schemaVersion(db()), db::kSchemaVersion);
    EXPECT_EQ(count(QStringLiteral("CARGAINICIAL")), 1);
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM MUNICIPIO WHERE CDIBGE = '3550308'")).toInt(),
        1);
}

INSTANTIATE_FOR_BACKENDS(ConcurrentStartTest);

}  // namespace
