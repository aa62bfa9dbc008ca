#pragma once

#include "tests/support/ServerFixture.h"

#include <QString>

#include <memory>

namespace lookuptest {

enum class LookupBackend { SQLite, PostgreSQL, Firebird };
QString backendName(LookupBackend backend);

// The host's shared database module opened, as the host opens it from its settings, on a
// database of the backend that holds the lookup seed: a fresh SQLite file or PostgreSQL
// database with the server's schema and the seed loaded here, or the Firebird database that
// scripts/test made with its own schema and the same seed (TEST_FB_HOST, TEST_FB_PORT,
// TEST_FB_DATABASE, TEST_FB_USER, TEST_FB_PASSWORD). Closed again when the object goes.
class LookupDatabase final
{
public:
    // Null, with *why filled in, when the backend is not available here.
    static std::unique_ptr<LookupDatabase> open(LookupBackend backend, QString *why);
    ~LookupDatabase();

private:
    LookupDatabase() = default;

    std::unique_ptr<testsupport::TestDatabase> m_database;  // null on Firebird
};

}  // namespace lookuptest

// In a test body or SetUp: opens the backend's lookup database into ptr, or skips (fails
// under TEST_REQUIRE_ALL_BACKENDS=1) when the backend is not available.
#define LOOKUP_OPEN_DATABASE(ptr, backend)                            \
    do {                                                              \
        QString why_;                                                 \
        (ptr) = ::lookuptest::LookupDatabase::open((backend), &why_); \
        if (!(ptr)) {                                                 \
            if (::testsupport::requireAllBackends())                  \
                FAIL() << why_.toStdString();                         \
            GTEST_SKIP() << why_.toStdString();                       \
        }                                                             \
    } while (false)
