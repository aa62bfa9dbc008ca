#pragma once

#include "server/database/Param.h"
#include "server/database/Product.h"
#include "server/database/Rows.h"

#include <QStringView>

#include <chrono>
#include <functional>

namespace sql {

// Runs against the result of a deferred statement when it arrives; throws to fail the
// request (a conflict, a refusal). Its throw reaches the caller of the flush.
using RowCheck = std::function<void(Rows &)>;

// One open connection to the database, used by one thread at a time. Statements carry "?"
// for their parameters; each SQL text is prepared once and kept for the connection's life.
// Every failure of the database throws DatabaseError.
class Connection
{
public:
    virtual ~Connection() = default;

    virtual Product product() const = 0;

    // Prepares (once), binds and runs a statement; the rows are read from the result.
    // Runs whatever was deferred first, so statements always take effect in order.
    virtual Rows run(QStringView sql, const Params &params = {}) = 0;

    // The same for a long read whose rows are consumed once, in order: they come from the
    // database in batches as they are read, so the result never sits whole in memory. No
    // other statement may run on the connection until the rows are read or dropped. SQLite
    // steps its rows this way already; PostgreSQL reads them through a cursor.
    virtual Rows runStreamed(QStringView sql, const Params &params = {})
    {
        return run(sql, params);
    }

    // A statement that cannot be prepared (DDL), without parameters or rows.
    virtual void execute(QStringView sql) = 0;

    // A statement whose result nobody waits for: it runs now or with the next ones, before
    // the next run(), flush() or commit(), and check() then sees its result. PostgreSQL
    // sends a batch of them without waiting for each answer. The first failure of the batch
    // (the database's or a check's) is thrown once the batch is done; whatever was deferred
    // after it has then no effect that outlives the transaction's rollback.
    virtual void defer(QStringView sql, const Params &params, RowCheck check = {}) = 0;
    virtual void flush() = 0;

    // Transactions go through Transaction; these are its steps. begin(true) takes SQLite's
    // write lock at once (BEGIN IMMEDIATE).
    virtual void begin(bool write) = 0;
    virtual void commit() = 0;
    virtual void rollback() noexcept = 0;

    // The link to the database is gone (a restart, a network cut): open a new connection.
    virtual bool isBroken() const = 0;

    // How long SQLite waits for another connection's lock before it fails; PostgreSQL waits
    // on its own.
    virtual void setBusyTimeout(std::chrono::milliseconds wait) = 0;
};

}  // namespace sql
