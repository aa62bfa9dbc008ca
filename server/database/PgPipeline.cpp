/*
 * Queues statements on the connection and later pairs libpq's answers with them. m_pending mirrors
 * what was sent, in the same order, because an answer carries nothing to tell whose it is. flush()
 * closes the batch with a sync when m_unsynced asks for one, walks the queue through readPending()
 * and leaves pipeline mode before it rethrows. A failure the server reports thus surfaces at a
 * flush, not at the defer() that caused it.
 */
#include "server/database/PgConnection.h"

#include "server/database/PgRows.h"
#include "server/database/PgSupport.h"

// Deferred statements: sent in pipeline mode, their answers read in one go at the flush.

namespace sql {

using namespace pg;

namespace {

// Deferred statements sent before their answers are read; bounds what waits in memory.
constexpr size_t kMaxPending = 1000;

}  // namespace

void PgConnection::enterPipeline(const QByteArray &sql)
{
    if (m_inPipeline)
        return;
    if (PQenterPipelineMode(m_conn) != 1)
        fail(sql, nullptr);
    m_inPipeline = true;
}

void PgConnection::send(const QByteArray &sql, const Params &params, RowCheck check)
{
    enterPipeline(sql);
    const QByteArray name = nameFor(sql, true);
    const ParamTexts values(sql, params);
    if (PQsendQueryPrepared(m_conn, name.constData(), values.count(), values.values(), nullptr,
                            nullptr, 0) != 1)
        fail(sql, nullptr);
    // Queued only once libpq has taken the statement: an entry with no answer to come would shift
    // every later answer onto the wrong entry.
    m_pending.push_back({sql, std::move(check)});
    m_unsynced = true;
    m_deferredUnanswered = true;
}

void PgConnection::sendSimple(const char *sql, bool quiet)
{
    const QByteArray text(sql);
    enterPipeline(text);
    // Pipeline mode needs the extended protocol, so even a bare BEGIN goes out as a parameterised
    // query with no parameters. m_deferredUnanswered stays as it was: this is no deferred
    // statement.
    if (PQsendQueryParams(m_conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) != 1)
        fail(text, nullptr);
    m_pending.push_back({text, {}, Pending::Kind::Statement, quiet});
    m_unsynced = true;
}

void PgConnection::sync()
{
    if (PQpipelineSync(m_conn) != 1)
        fail(QByteArrayLiteral("SYNC"), nullptr);
    m_pending.push_back({{}, {}, Pending::Kind::Sync});
    m_unsynced = false;
}

void PgConnection::defer(QStringView sql, const Params &params, RowCheck check)
{
    send(sql.toUtf8(), params, std::move(check));
    // Every queued entry counts here, a waiting BEGIN too, so the limit can come before 1000
    // deferred statements. The call may throw the failure of a statement deferred much earlier.
    if (m_pending.size() >= kMaxPending)
        flush();
}

// Reads the answer to one thing sent. The first failure is kept (unless nobody waits for
// it) and the checks after it are skipped: their statements did not run.
void PgConnection::readPending(Pending &pending, std::exception_ptr &failure)
{
    PGresult *result = PQgetResult(m_conn);
    if (!result) {
        m_failed = true;
        if (!failure)
            failure = std::make_exception_ptr(DatabaseError(connectionText(m_conn)));
        return;
    }
    if (pending.kind == Pending::Kind::Sync) {
        PQclear(result);  // PGRES_PIPELINE_SYNC; nothing follows it
        return;
    }
    const ExecStatusType status = PQresultStatus(result);
    if (!succeeded(result)) {
        // Holds for an aborted Parse too: the server never created the name, so the text must be
        // prepared again next time.
        if (pending.kind == Pending::Kind::Prepare)
            m_names.remove(pending.sql);
        if (!pending.quiet)
            m_failed = true;
        // PGRES_PIPELINE_ABORTED only says that something earlier in the batch failed, so it never
        // becomes the reported reason.
        if (!failure && !pending.quiet && status != PGRES_PIPELINE_ABORTED)
            failure = std::make_exception_ptr(errorOf(pending.sql, result, m_conn));
        PQclear(result);
    } else if (!failure && pending.check) {
        try {
            // PgRows owns the result from here on, so this branch has no PQclear of its own.
            Rows rows(std::make_unique<PgRows>(result), pending.sql);
            pending.check(rows);
        } catch (...) {
            failure = std::current_exception();
        }
    } else {
        PQclear(result);
    }
    // libpq ends each statement's answer with a null. Left unread, it would be the next entry's
    // first result and pass for a lost connection.
    while (PGresult *extra = PQgetResult(m_conn))
        PQclear(extra);
}

void PgConnection::flush()
{
    if (!m_inPipeline)
        return;
    std::exception_ptr failure;
    try {
        if (m_unsynced)
            sync();
        for (Pending &pending : m_pending) {
            readPending(pending, failure);
            if (isBroken())
                break;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    m_pending.clear();
    // libpq refuses to leave pipeline mode while answers are unread, hence only after the loop.
    PQexitPipelineMode(m_conn);
    m_inPipeline = false;
    m_deferredUnanswered = false;
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace sql
