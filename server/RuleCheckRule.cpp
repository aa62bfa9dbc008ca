#include "server/RuleCheckSteps.h"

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

void someTaxHasDetails(const StoredRule &rule, QList<RuleProblem> &out)
{
    for (const RuleTax &tax : rule.taxes) {
        if (hasDetails(rule, tax))
            return;
    }
    if (!rule.taxes.isEmpty())
        out.append(RuleProblem{13});
}

}  // namespace

void checkWholeRule(const StoredRule &rule, QList<RuleProblem> &out)
{
    if (rule.bindings == 0)
        out.append(RuleProblem{0});
    mandatoryTaxesHaveDetails(rule, out);
    cfopWhereRequired(rule, out);
    if (rule.bindingsHeldElsewhere > 0)
        out.append(RuleProblem{9});
    if (!rule.usesGroups && rule.groups > 0)
        out.append(RuleProblem{11});
    if (rule.usesGroups && rule.groups == 0)
        out.append(RuleProblem{12});
    someTaxHasDetails(rule, out);
    if (rule.taxes.isEmpty())
        out.append(RuleProblem{14});
}

}  // namespace server::rulecheck
