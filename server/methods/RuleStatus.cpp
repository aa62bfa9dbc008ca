#include "server/methods/RuleStatus.h"

#include "server/delta/AuditLog.h"
#include "server/rpc/MethodContext.h"

namespace server {

void deactivateChangedRule(MethodContext &ctx, const QString &ruleCode)
{
    const sql::Rows q =
        ctx.db.run(QStringLiteral("UPDATE REGRAFISCAL SET IDATIVREGRAFISC = 'N' "
                                  "WHERE CDREGRAFISC = ? AND IDATIVREGRAFISC = 'S'"),
                   {ruleCode});
    if (q.rowsAffected() <= 0)
        return;
    const auto record = [](const char *field, const QString &value) {
        AuditRecord r;
        r.add(QLatin1String(field), value, frame::FieldType::String);
        return r;
    };
    writeAudit(ctx, QStringLiteral("REGRAFISCAL"), record("CDREGRAFISC", ruleCode), 'U',
               record("IDATIVREGRAFISC", QStringLiteral("S")),
               record("IDATIVREGRAFISC", QStringLiteral("N")));
}

}  // namespace server
