/*
 * Checks a stored fiscal rule and shapes the problems found as rows for the client. checkRule
 * loads the rule, runs the whole-rule checks and then those of each detail, all appending to one
 * list that is sorted at the end.
 */
#include "server/rulecheck/RuleCheck.h"

#include "server/errors/Errors.h"
#include "server/rulecheck/RuleCheckSteps.h"

#include <algorithm>

namespace server {

QList<RuleProblem> checkRule(const QSqlDatabase &db, const QString &rule)
{
    const rulecheck::StoredRule stored = rulecheck::loadRule(db, rule);
    // Thrown because an empty list would say that the rule may be activated.
    if (!stored.exists)
        throw RuleError(QStringLiteral("Regra fiscal não cadastrada."));
    QList<RuleProblem> out;
    rulecheck::checkWholeRule(stored, out);
    const rulecheck::ReferenceData reference(db);
    for (const rulecheck::Detail &detail : stored.details)
        rulecheck::checkDetail(detail, reference, out);
    // Stable, so problems with the same code keep the order in which the taxes and details were
    // loaded.
    std::stable_sort(out.begin(), out.end(),
                     [](const RuleProblem &a, const RuleProblem &b) { return a.code < b.code; });
    return out;
}

const QList<frame::FieldDef> &ruleProblemFields()
{
    using frame::FieldType;
    static const QList<frame::FieldDef> fields{
        {QStringLiteral("CDIMPOSTO"), FieldType::String, 2},
        {QStringLiteral("CDIMPOSTONFE"), FieldType::String, 2},
        {QStringLiteral("CDSITUTRIB"), FieldType::String, 3},
        {QStringLiteral("CDFISCAL"), FieldType::String, 1},
        {QStringLiteral("VRALIQUOTA"), FieldType::Double, 0},
        {QStringLiteral("CDFISCOPER"), FieldType::String, 10},
        {QStringLiteral("IDCADPADRAO"), FieldType::String, 1},
        {QStringLiteral("IDERRO"), FieldType::Double, 0}};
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
    // The cells must follow the order of ruleProblemFields(), with empty texts sent as null.
    return {
        textOrNull(p.tax),  textOrNull(p.nfe),   textOrNull(p.cst), textOrNull(p.fiscal), p.rate,
        textOrNull(p.cfop), textOrNull(p.level), double(p.code)};
}

}  // namespace server
