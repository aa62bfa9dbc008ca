#include "server/database/SqliteConnection.h"

#include "server/database/DatabaseError.h"
#include "server/database/SqliteRows.h"

#include <sqlite3.h>

#include <mutex>

using namespace Qt::StringLiterals;

namespace sql {

namespace {

// More distinct texts than this and the idle ones are finalised; the server uses far fewer.
constexpr qsizetype kMaxStatements = 500;

// Debian's libsqlite3 keeps memory statistics under one process-wide mutex that every
// allocation takes; the server has no use for them. This must precede the first connection.
void configureOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);  // refused when already initialised
        sqlite3_initialize();
    });
}

}  // namespace

std::unique_ptr<Connection> SqliteConnection::open(const QString &path,
                                                   std::chrono::milliseconds busy)
{
    configureOnce();
    sqlite3 *db = nullptr;
    const int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString reason = db ? QString::fromUtf8(sqlite3_errmsg(db)) : u"sem memória"_s;
        sqlite3_close(db);
        throw DatabaseError(reason);
    }
    std::unique_ptr<SqliteConnection> connection(new SqliteConnection(db));
    connection->setBusyTimeout(busy);
    // Readers never wait for the one writer; foreign keys are off by default in SQLite.
    // WAL stays set in the file: a connection that finds another one holding the lock
    // while it is being set (servers starting together) goes on without setting it again.
    try {
        connection->execute(u"PRAGMA journal_mode=WAL"_s);
    } catch (const DatabaseError &) {
    }
    connection->execute(u"PRAGMA foreign_keys=ON"_s);
    connection->execute(u"PRAGMA synchronous=NORMAL"_s);
    return connection;
}

SqliteConnection::~SqliteConnection()
{
    for (const std::shared_ptr<Cached> &c : std::as_const(m_statements))
        sqlite3_finalize(c->stmt);
    sqlite3_close_v2(m_db);
}

sqlite3_stmt *SqliteConnection::prepare(const QByteArray &sql, unsigned flags)
{
    sqlite3_stmt *stmt = nullptr;
    const int rc =
        sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), flags, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        throw DatabaseError::ofStatement(sql, QString::number(rc),
                                         QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    return stmt;
}

void SqliteConnection::forgetIdleStatements()
{
    for (auto it = m_statements.begin(); it != m_statements.end();) {
        if ((*it)->inUse) {
            ++it;
            continue;
        }
        sqlite3_finalize((*it)->stmt);
        it = m_statements.erase(it);
    }
}

Rows SqliteConnection::runUtf8(QByteArray sql, const Params &params)
{
    std::shared_ptr<Cached> &cached = m_statements[sql];
    if (!cached) {
        if (m_statements.size() > kMaxStatements) {
            m_statements.remove(sql);
            forgetIdleStatements();
            return runUtf8(std::move(sql), params);
        }
        try {
            cached = std::make_shared<Cached>(Cached{prepare(sql, SQLITE_PREPARE_PERSISTENT)});
        } catch (...) {
            m_statements.remove(sql);
            throw;
        }
    }
    if (cached->inUse) {
        // The same text still being read further up: a statement of its own for this run.
        sqlite3_stmt *own = prepare(sql, 0);
        return Rows(std::make_unique<SqliteRows>(m_db, own, nullptr, sql, params), sql);
    }
    cached->inUse = true;
    sqlite3_stmt *stmt = cached->stmt;
    bool *inUse = &cached->inUse;  // the shared Cached outlives a rehash of the table
    try {
        auto rows = std::make_unique<SqliteRows>(m_db, stmt, inUse, sql, params);
        return Rows(std::move(rows), std::move(sql));
    } catch (...) {
        *inUse = false;  // SqliteRows resets the statement only once it is built
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        throw;
    }
}

Rows SqliteConnection::run(QStringView sql, const Params &params)
{
    return runUtf8(sql.toUtf8(), params);
}

void SqliteConnection::execute(QStringView sql)
{
    const QByteArray text = sql.toUtf8();
    char *error = nullptr;
    if (sqlite3_exec(m_db, text.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString reason = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
        sqlite3_free(error);
        throw DatabaseError::ofStatement(text, QString::number(sqlite3_extended_errcode(m_db)),
                                         reason);
    }
}

void SqliteConnection::defer(QStringView sql, const Params &params, RowCheck check)
{
    Rows rows = run(sql, params);
    if (check)
        check(rows);
}

void SqliteConnection::begin(bool write)
{
    run(write ? u"BEGIN IMMEDIATE"_s : u"BEGIN"_s);
}

void SqliteConnection::commit()
{
    run(u"COMMIT"_s);
}

void SqliteConnection::rollback() noexcept
{
    if (sqlite3_get_autocommit(m_db))
        return;  // SQLite already rolled back (an interrupted or failed COMMIT)
    try {
        run(u"ROLLBACK"_s);
    } catch (...) {
        // Nothing was kept: the connection ends the transaction when it closes anyway.
    }
}

void SqliteConnection::setBusyTimeout(std::chrono::milliseconds wait)
{
    sqlite3_busy_timeout(m_db, int(wait.count()));
}

}  // namespace sql
