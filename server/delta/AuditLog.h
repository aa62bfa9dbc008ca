#pragma once

#include <QJsonObject>
#include <QString>

namespace server {

struct MethodContext;

// One row of AUDITLOG for an applied change: when, which table, the key, the operation
// ("I", "U" or "D"), the row before and after as JSON text, and who made it.
void writeAudit(MethodContext &ctx, const QString &table, const QJsonObject &key, char op,
                const QJsonObject &oldRow, const QJsonObject &newRow);

}  // namespace server
