/*
 * Turns the text of a multiple NCM choice into a list of codes, checks a single code against
 * CLASFISC, and packs the result of a bulk operation into a variant array.
 */
#include "server/methods/NcmTargets.h"

#include "frame/wire/KeyList.h"
#include "server/errors/Errors.h"
#include "server/rpc/MethodContext.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace server {

QStringList chosenNcmCodes(const QString &list)
{
    QStringList codes;
    // The set tells whether a code was met before, while the list keeps the order: 8471, 2203,
    // 8471 gives 8471, 2203.
    QSet<QString> seen;
    for (const QString &code : frame::splitKeyList(list)) {
        if (!seen.contains(code)) {
            seen.insert(code);
            codes.append(code);
        }
    }
    if (codes.isEmpty())
        throw RuleError(u"Nenhuma Classificação Fiscal (NCM) foi escolhida."_s);
    return codes;
}

void requireRegisteredNcm(MethodContext &ctx, const QString &code)
{
    if (!ctx.db.run(u"SELECT 1 FROM CLASFISC WHERE CDCLASFISC = ?"_s, {code}).next()) {
        throw RuleError(
            u"A Classificação Fiscal (NCM) %1 não está cadastrada; nada foi alterado."_s.arg(code));
    }
}

frame::Value BulkOutcome::toValue() const
{
    return frame::Value::fromArray({frame::Value::fromDouble(done),
                                    frame::Value::fromDouble(double(skipped.size())),
                                    frame::Value(frame::joinKeyList(skipped))});
}

}  // namespace server
