#include "server/rulecheck/RuleCheck.h"

#include "server/methods/MethodsPacket.h"
#include "server/rpc/Errors.h"
#include "server/rulecheck/RuleCheckSteps.h"

#include <algorithm>

namespace server {

QList<RuleProblem> checkRule(const QSqlDatabase &db, const QString &rule)
{
    const rulecheck::StoredRule stored = rulecheck::loadRule(db, rule);
    if (!stored.exists)
        throw RuleError(QStringLiteral("Regra fiscal não cadastrada."));
    QList<RuleProblem> out;
    rulecheck::checkWholeRule(stored, out);
    const rulecheck::ReferenceData reference(db);
    for (const rulecheck::Detail &detail : stored.details)
        rulecheck::checkDetail(detail, reference, out);
    std::stable_sort(out.begin(), out.end(),
                     [](const RuleProblem &a, const RuleProblem &b) { return a.code < b.code; });
    return out;
}

const QList<frame::FieldDef> &ruleProblemFields()
{
    static const QList<frame::FieldDef> fields{
        textField("CDIMPOSTO", 2),   textField("CDIMPOSTONFE", 2), textField("CDSITUTRIB", 3),
        textField("CDFISCAL", 1),    numberField("VRALIQUOTA"),    textField("CDFISCOPER", 10),
        textField("IDCADPADRAO", 1), numberField("IDERRO")};
    return fields;
}

namespace {

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

}  // namespace

frame::Row ruleProblemRow(const RuleProblem &p)
{
    return {
        textOrNull(p.tax),  textOrNull(p.nfe),   textOrNull(p.cst), textOrNull(p.fiscal), p.rate,
        textOrNull(p.cfop), textOrNull(p.level), double(p.code)};
}

}  // namespace server
