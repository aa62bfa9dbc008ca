#pragma once

#include "server/database/Connection.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace sql {

// A connection to a SQLite file through the sqlite3 library: WAL, foreign keys on, a busy
// timeout, its prepared statements kept by SQL text. A deferred statement simply runs at
// once: there is no round trip to save.
class SqliteConnection final : public Connection
{
public:
    // Throws DatabaseError with SQLite's reason when the file does not open.
    static std::unique_ptr<Connection> open(const QString &path, std::chrono::milliseconds busy);
    ~SqliteConnection() override;

    Product product() const override { return Product::SQLite; }
    Rows run(QStringView sql, const Params &params = {}) override;
    void execute(QStringView sql) override;
    void defer(QStringView sql, const Params &params, RowCheck check = {}) override;
    void flush() override {}
    void begin(bool write) override;
    void commit() override;
    void rollback() noexcept override;
    bool isBroken() const override { return false; }
    void setBusyTimeout(std::chrono::milliseconds wait) override;

private:
    struct Cached
    {
        sqlite3_stmt *stmt = nullptr;
        bool inUse = false;
    };

    explicit SqliteConnection(sqlite3 *db) : m_db(db) {}
    Rows runUtf8(QByteArray sql, const Params &params);
    sqlite3_stmt *prepare(const QByteArray &sql, unsigned flags);
    void forgetIdleStatements();

    sqlite3 *m_db;
    QHash<QByteArray, std::shared_ptr<Cached>> m_statements;
};

}  // namespace sql
