#include "server/rulecheck/RuleCheckSteps.h"

#include <QSet>

// The checks of the rule as a whole: bindings, fiscal groups, taxes and their details, CFOPs.

namespace server::rulecheck {

namespace {

bool hasDetails(const StoredRule &rule, const RuleTax &tax)
{
    for (const Detail &d : rule.details) {
        if (d.tax == tax.tax && d.origin == tax.origin)
            return true;
    }
    return false;
}

RuleProblem ofTax(int code, const RuleTax &tax)
{
    RuleProblem p;
    p.code = code;
    p.tax = tax.tax;
    p.nfe = tax.flags.nfe;
    return p;
}

void mandatoryTaxesHaveDetails(const StoredRule &rule, QList<RuleProblem> &out)
{
    for (const RuleTax &tax : rule.taxes) {
        if (tax.mandatory && !hasDetails(rule, tax))
            out.append(ofTax(1, tax));
    }
}

void cfopWhereRequired(const StoredRule &rule, QList<RuleProblem> &out)
{
    if (rule.cfopRecords > 0)
        return;
    QSet<QString> told;  // once per tax, whatever its origins
    for (const RuleTax &tax : rule.taxes) {
        if (tax.flags.needsCfop && !told.contains(tax.tax)) {
            told.insert(tax.tax);
            out.append(ofTax(2, tax));
        }
    }
}

bool noTaxHasDetails(const StoredRule &rule)
{
    for (const RuleTax &tax : rule.taxes) {
        if (hasDetails(rule, tax))
            return false;
    }
    return !rule.taxes.isEmpty();
}

// The checks that give one row for the rule as a whole.
struct WholeRuleCheck
{
    int code;
    bool (*fails)(const StoredRule &);
};

const WholeRuleCheck kChecks[] = {
    {0, [](const StoredRule &r) { return r.bindings == 0; }},
    {9, [](const StoredRule &r) { return r.bindingsHeldElsewhere > 0; }},
    {11, [](const StoredRule &r) { return !r.usesGroups && r.groups > 0; }},
    {12, [](const StoredRule &r) { return r.usesGroups && r.groups == 0; }},
    {13, noTaxHasDetails},
    {14, [](const StoredRule &r) { return r.taxes.isEmpty(); }},
};

}  // namespace

void checkWholeRule(const StoredRule &rule, QList<RuleProblem> &out)
{
    for (const WholeRuleCheck &check : kChecks) {
        if (check.fails(rule))
            out.append(RuleProblem{check.code});
    }
    mandatoryTaxesHaveDetails(rule, out);  // one row per tax
    cfopWhereRequired(rule, out);
}

}  // namespace server::rulecheck
