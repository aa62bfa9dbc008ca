#pragma once

#include "taxrules/OverlapRules.h"
#include "taxrules/ScopeRecord.h"

#include <optional>
#include <span>

namespace taxrules {

// Whether `rule` holds for the pair on its own: the level's requirements, its guard and
// its condition, whatever the rules before it say.
bool ruleHolds(const OverlapRules &rules, const OverlapRule &rule, const ScopeRecord &posted,
               const ScopeRecord &other);

// The first rule of the level's lists that holds for the pair, or nullptr when the two
// records may stand side by side.
const OverlapRule *firstRuleThatHolds(const OverlapRules &rules, const ScopeRecord &posted,
                                      const ScopeRecord &other);

struct Collision
{
    qsizetype index;  // of the record in the way, among the candidates
    const OverlapRule *rule;
    QString messageKey;
};

// The first of the level's records, in their load order, that the posted record collides
// with, and the rule that says so; one pass, nothing when there is none. The posted
// record's own saved version may be among them: its sequence keeps it out.
std::optional<Collision> findCollision(OverlapLevel level, const ScopeRecord &posted,
                                       std::span<const ScopeRecord> candidates);

}  // namespace taxrules
