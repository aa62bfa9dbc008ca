#pragma once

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

}  // namespace server
