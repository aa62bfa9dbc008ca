#pragma once

#include "server/rulecheck/RuleCheck.h"
#include "server/rulecheck/RuleCheckData.h"

// The checks themselves: those of the rule as a whole and those of each detail record.
namespace server::rulecheck {

void checkWholeRule(const StoredRule &rule, QList<RuleProblem> &out);
void checkDetail(const Detail &detail, const ReferenceData &reference, QList<RuleProblem> &out);

}  // namespace server::rulecheck
