#pragma once

#include "taxrules/OverlapTerms.h"

#include <QString>

#include <span>

namespace taxrules {

// The levels of a tax's detail records: default, per NCM, per product.
enum class OverlapLevel { Default, Ncm, Product };

// One rule of a level's list. It applies to a pair when the facts of `guard` hold; then it
// holds when the facts of `condition` hold too. When `endsPair`, a rule that applies ends
// the pair's evaluation whether it holds or not.
struct OverlapRule
{
    const char *name;  // "A1", "B3a": its place in the lists
    Terms guard;
    Terms condition;
    const char16_t *messageSuffix;  // after the level's prefix: "_JCAD_Especifico"
    bool endsPair = false;
};

// A level's rules: what every one of them requires (a different, overlapping record of the
// same key), then stage A and stage B, in the order they are tried.
struct OverlapRules
{
    OverlapLevel level;
    const char16_t *messagePrefix;  // "ImpPadrao", "NCM", "Produto"
    Terms required;
    std::span<const OverlapRule> stageA;
    std::span<const OverlapRule> stageB;
};

const OverlapRules &overlapRules(OverlapLevel level);

// The catalogue key of the rule's message at the level.
QString overlapMessageKey(const OverlapRules &rules, const OverlapRule &rule);

}  // namespace taxrules
