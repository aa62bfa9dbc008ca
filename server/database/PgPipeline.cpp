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

void PgConnection::send(const QByteArray &sql, const Params &params, RowCheck check)
{
    if (!m_inPipeline) {
        if (PQenterPipelineMode(m_conn) != 1)
            fail(sql, nullptr);
        m_inPipeline = true;
    }
    const QByteArray name = nameFor(sql, true);
    const ParamTexts values(sql, params);
    if (PQsendQueryPrepared(m_conn, name.constData(), values.count(), values.values(), nullptr,
                            nullptr, 0) != 1)
        fail(sql, nullptr);
    m_pending.push_back({sql, std::move(check), false});
}

void PgConnection::defer(QStringView sql, const Params &params, RowCheck check)
{
    send(sql.toUtf8(), params, std::move(check));
    if (m_pending.size() >= kMaxPending)
        flush();
}

// Reads one statement's result and the null that ends it; the first failure is kept and
// the checks after it are skipped (their statements did not run).
void PgConnection::readPending(Pending &pending, std::exception_ptr &failure)
{
    PGresult *result = PQgetResult(m_conn);
    if (!result) {
        if (!failure)
            failure = std::make_exception_ptr(DatabaseError(connectionText(m_conn)));
        return;
    }
    const ExecStatusType status = PQresultStatus(result);
    if (!succeeded(result)) {
        if (pending.prepare)
            m_names.remove(pending.sql);
        if (!failure && status != PGRES_PIPELINE_ABORTED)
            failure = std::make_exception_ptr(errorOf(pending.sql, result, m_conn));
        PQclear(result);
    } else if (!failure && pending.check && !m_skipChecks) {
        try {
            Rows rows(std::make_unique<PgRows>(result), pending.sql);
            pending.check(rows);
        } catch (...) {
            failure = std::current_exception();
        }
    } else {
        PQclear(result);
    }
    while (PGresult *extra = PQgetResult(m_conn))
        PQclear(extra);
}

void PgConnection::flush()
{
    if (!m_inPipeline)
        return;
    std::exception_ptr failure;
    if (PQpipelineSync(m_conn) != 1) {
        failure = std::make_exception_ptr(DatabaseError(connectionText(m_conn)));
    } else {
        for (Pending &pending : m_pending)
            readPending(pending, failure);
        if (PGresult *sync = PQgetResult(m_conn))
            PQclear(sync);
    }
    m_pending.clear();
    PQexitPipelineMode(m_conn);
    m_inPipeline = false;
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace sql
