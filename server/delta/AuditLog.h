#pragma once

#include "server/database/Param.h"
#include "server/delta/AuditRecord.h"

#include <QString>

namespace server {

struct MethodContext;

// One row of AUDITLOG for an applied change: when, which table, the key, the operation
// ("I", "U" or "D"), the row before and after as JSON text, and who made it. Deferred:
// it goes to the database with the statements around it (Connection::defer).
// An empty record is stored as NULL.
void writeAudit(MethodContext &ctx, const QString &table, const AuditRecord &key, char op,
                const AuditRecord &oldRow, const AuditRecord &newRow);

// The audit rows of many changes, written a hundred to a statement: a delta of thousands
// of changes then costs a fraction of the statements. write() sends what is left; rows
// not written when the batch goes are dropped, so every path that saves calls it.
class AuditBatch final
{
public:
    explicit AuditBatch(MethodContext &ctx);
    ~AuditBatch();

    void add(const QString &table, const AuditRecord &key, char op, const AuditRecord &oldRow,
             const AuditRecord &newRow);
    void write();

private:
    static constexpr int kRows = 100;

    MethodContext &m_ctx;
    sql::Params m_params;
    int m_rows = 0;
};

}  // namespace server
