/*
 * Checks that a rule code is given and stored, reading the rule's row through lockingRead, which
 * shapes the SQL for the database product.
 */
#include "server/methods/RuleLock.h"

#include "server/errors/Errors.h"
#include "server/rpc/MethodContext.h"

using namespace Qt::StringLiterals;

namespace server {

// Call it before the duplicate check of a save, or that check could miss records another save has
// not yet committed.
void requireLockedRule(MethodContext &ctx, const QString &rule)
{
    if (rule.isEmpty())
        throw RuleError(u"Regra fiscal deve ser informada."_s);
    const QString sql =
        sql::lockingRead(ctx.db.product(), u"SELECT 1 FROM REGRAFISCAL WHERE CDREGRAFISC = ?"_s);
    if (!ctx.db.run(sql, {rule}).next())
        throw RuleError(u"Regra fiscal não cadastrada."_s);
}

}  // namespace server
