/*
 * Switches an active rule to inactive with one conditional UPDATE and, if that changed a row,
 * writes the audit entry for it.
 */
#include "server/methods/RuleStatus.h"

#include "server/database/Sql.h"
#include "server/delta/AuditLog.h"
#include "server/rpc/MethodContext.h"

#include <QJsonObject>

namespace server {

void deactivateChangedRule(MethodContext &ctx, const QString &ruleCode)
{
    // Testing for 'S' makes the old value known without a separate read. A rule that is already
    // inactive or not stored matches no row, so no audit entry is written.
    QSqlQuery q = exec(ctx.db,
                       QStringLiteral("UPDATE REGRAFISCAL SET IDATIVREGRAFISC = 'N' "
                                      "WHERE CDREGRAFISC = ? AND IDATIVREGRAFISC = 'S'"),
                       {ruleCode});
    if (q.numRowsAffected() <= 0)
        return;
    const QJsonObject key{{QStringLiteral("CDREGRAFISC"), ruleCode}};
    writeAudit(ctx, QStringLiteral("REGRAFISCAL"), key, 'U',
               {{QStringLiteral("IDATIVREGRAFISC"), QStringLiteral("S")}},
               {{QStringLiteral("IDATIVREGRAFISC"), QStringLiteral("N")}});
}

}  // namespace server
