/*
 * Finds the first candidate that may not stand beside the posted record. Each pair is turned into
 * bits, the gate bits first and the scope bits only if the gate passes, and the level's rules are
 * tried on them, stage A before stage B.
 */
#include "taxrules/OverlapCheck.h"

namespace taxrules {

namespace {

bool allOf(Terms holding, Terms wanted)
{
    // True when no wanted bit is missing: holding 0b101 with wanted 0b100 leaves 0. An empty
    // wanted set passes, so a rule whose guard is 0 applies to any pair.
    return (wanted & ~holding) == 0;
}

// The first rule of `stage` that holds; `ended` when a rule that ends the pair applied.
const OverlapRule *firstOf(std::span<const OverlapRule> stage, Terms holding, bool &ended)
{
    for (const OverlapRule &rule : stage) {
        if (!allOf(holding, rule.guard))
            continue;
        if (allOf(holding, rule.condition))
            return &rule;
        // The guard held but the condition did not. For B1 and B2 of the default level this
        // settles the pair as no collision, so later rules must not be tried.
        if (rule.endsPair) {
            ended = true;
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace

bool ruleHolds(const OverlapRules &rules, const OverlapRule &rule, const ScopeRecord &posted,
               const ScopeRecord &other)
{
    return allOf(pairTerms(posted, other), rules.required | rule.guard | rule.condition);
}

const OverlapRule *firstRuleThatHolds(const OverlapRules &rules, const ScopeRecord &posted,
                                      const ScopeRecord &other)
{
    const Terms gate = gateTerms(posted, other);
    if (!allOf(gate, rules.required))
        return nullptr;
    const Terms holding = gate | scopeTerms(posted, other);
    bool ended = false;
    if (const OverlapRule *rule = firstOf(rules.stageA, holding, ended))
        return rule;
    return ended ? nullptr : firstOf(rules.stageB, holding, ended);
}

std::optional<Collision> findCollision(OverlapLevel level, const ScopeRecord &posted,
                                       std::span<const ScopeRecord> candidates)
{
    const OverlapRules &rules = overlapRules(level);
    for (qsizetype i = 0; i < qsizetype(candidates.size()); ++i) {
        if (const OverlapRule *rule = firstRuleThatHolds(rules, posted, candidates[i]))
            return Collision{i, rule, overlapMessageKey(rules, *rule)};
    }
    return std::nullopt;
}

}  // namespace taxrules
