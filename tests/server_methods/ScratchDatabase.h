#pragma once

#include <QSqlDatabase>
#include <QString>

#include <memory>

// A database of its own for one test: a SQLite file in a temporary folder, or a fresh
// PostgreSQL database on the server named by TEST_PG_HOST / TEST_PG_PORT / TEST_PG_USER,
// dropped again at the end. Tests run in parallel, so every instance has a unique name.
class ScratchDatabase
{
public:
    enum class Backend { Sqlite, Postgres };

    explicit ScratchDatabase(Backend backend);
    ~ScratchDatabase();

    // Empty when the database is ready; otherwise why it is not (PostgreSQL unreachable).
    QString unavailableReason() const { return m_reason; }
    // Whether a missing backend must fail the test instead of skipping it.
    static bool allBackendsRequired();

    QSqlDatabase &db() { return m_db; }
    Backend backend() const { return m_backend; }
    // Connection settings for opening more connections to the same database.
    QString driver() const;
    QString databaseName() const { return m_name; }
    QString host() const;
    int port() const;
    QString user() const;

    static QString backendName(Backend backend);

private:
    void openSqlite();
    void openPostgres();

    Backend m_backend;
    QString m_connection;
    QString m_name;
    QString m_reason;
    bool m_created = false;
    QSqlDatabase m_db;
    struct TempDir;
    std::unique_ptr<TempDir> m_dir;
};

// The backends a parameterised test runs on.
inline const ScratchDatabase::Backend kAllBackends[] = {ScratchDatabase::Backend::Sqlite,
                                                        ScratchDatabase::Backend::Postgres};

// Skips the test, or fails it when every backend is required, if the database is missing.
#define REQUIRE_SCRATCH_DATABASE(scratch)                              \
    do {                                                               \
        if (!(scratch).unavailableReason().isEmpty()) {                \
            if (ScratchDatabase::allBackendsRequired())                \
                FAIL() << qPrintable((scratch).unavailableReason());   \
            GTEST_SKIP() << qPrintable((scratch).unavailableReason()); \
        }                                                              \
    } while (false)
