#include "taxrules/OverlapCheck.h"
#include "tests/overlap/ScopeBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace overlaptest;
using taxrules::OverlapLevel;

namespace {

// One pair of records per rule and level: `rule` holds for it on its own, and `first` is the
// rule the level's lists reach first for it, with its message. Where the two differ, an
// earlier rule holds for every pair the later one holds for (B3c and A4, for one); such a
// rule never decides, and its row shows which one does instead.
struct RuleCase
{
    OverlapLevel level;
    const char *rule;
    Scope c;  // posted
    Scope r;  // saved
    const char *first;
    const char16_t *message;
};

const taxrules::OverlapRule *ruleNamed(const taxrules::OverlapRules &rules, const char *name)
{
    for (const auto stage : {rules.stageA, rules.stageB}) {
        for (const taxrules::OverlapRule &rule : stage) {
            if (std::strcmp(rule.name, name) == 0)
                return &rule;
        }
    }
    return nullptr;
}

Scope spToRj()
{
    return posted(u"1058/SP", u"1058/RJ");
}
Scope savedSpToRj()
{
    return saved(u"1058/SP", u"1058/RJ");
}
// Generic records (all origins and all destinations) whose state and national flags are
// not "T": the product level keeps a state flag derived before, stored data may hold any.
Scope postedGeneric()
{
    return posted(u"", u"").flags(u"I", u"N");
}
Scope savedGeneric()
{
    return saved(u"1058/MG", u"1058/BA").kinds(u"T", u"T");
}
// Kinds that are neither "E" nor "T", as stored data may hold them.
Scope noDestKind()
{
    return spToRj().kinds(u"E", u"");
}
Scope noOriginKind()
{
    return spToRj().kinds(u"", u"E");
}
// For all destinations (origins), with a national flag equal to the posted record's.
Scope savedAllDestsNational()
{
    return saved(u"1058/SP", u"").flags(u"T", u"N");
}
Scope savedAllOriginsNational()
{
    return saved(u"", u"1058/RJ").flags(u"I", u"N");
}

constexpr OverlapLevel D = OverlapLevel::Default;
constexpr OverlapLevel N = OverlapLevel::Ncm;
constexpr OverlapLevel P = OverlapLevel::Product;

const RuleCase kCases[] = {
    // Default level.
    {D, "A1", spToRj(), saved(u"", u""), "A1", u"ImpPadrao_JCAD"},
    {D, "A2", posted(u"", u""), savedSpToRj(), "A2", u"ImpPadrao_JCAD_Especifico"},
    {D, "A3", posted(u"1058/SP", u"1058/RJ/3304"), saved(u"", u"1058/RJ"), "A3", u"ImpPadrao_JCAD"},
    {D, "A4", spToRj(), saved(u"1058/SP", u""), "A4", u"ImpPadrao_JCAD"},
    {D, "A5", posted(u"", u"1058/RJ"), savedSpToRj(), "A5", u"ImpPadrao_JCAD"},
    {D, "A6", posted(u"1058/SP", u""), savedSpToRj(), "A6", u"ImpPadrao_JCAD"},
    {D, "B1", postedGeneric(), savedSpToRj(), "B1", u"ImpPadrao_JCAD"},
    {D, "B2", spToRj(), savedGeneric(), "B2", u"ImpPadrao_JCAD"},
    {D, "B3a", noDestKind(), savedSpToRj(), "B3a", u"ImpPadrao_JCAD_Especifico"},
    {D, "B3b", noDestKind(), savedSpToRj().kinds(u"E", u""), "B3b", u"ImpPadrao_JCAD"},
    {D, "B3c", spToRj(), savedAllDestsNational(), "A4", u"ImpPadrao_JCAD"},
    {D, "B3d", spToRj(), savedSpToRj(), "B3d", u"ImpPadrao_JCAD"},
    {D, "B3e", noOriginKind(), saved(u"1058/MG", u"1058/RJ"), "B3e",
     u"ImpPadrao_JCAD_Especifico_Origem"},
    {D, "B3f", noOriginKind(), saved(u"1058/MG", u"1058/RJ").kinds(u"", u"E"), "B3f",
     u"ImpPadrao_JCAD"},
    {D, "B3g", spToRj(), savedAllOriginsNational(), "A3", u"ImpPadrao_JCAD"},
    {D, "B3h", spToRj(), savedSpToRj(), "B3d", u"ImpPadrao_JCAD"},
    {D, "B3h", noDestKind(), savedSpToRj().kinds(u"E", u""), "B3b", u"ImpPadrao_JCAD"},
    // Per NCM: one message for stage A.
    {N, "A1", spToRj(), saved(u"", u""), "A1", u"NCM_JCAD"},
    {N, "A2", posted(u"", u""), savedSpToRj(), "A2", u"NCM_JCAD"},
    {N, "A3", posted(u"1058/SP", u"1058/RJ/3304"), saved(u"", u"1058/RJ"), "A3", u"NCM_JCAD"},
    {N, "A4", spToRj(), saved(u"1058/SP", u""), "A4", u"NCM_JCAD"},
    {N, "A5", posted(u"", u"1058/RJ"), savedSpToRj(), "A5", u"NCM_JCAD"},
    {N, "A6", posted(u"1058/SP", u""), savedSpToRj(), "A6", u"NCM_JCAD"},
    {N, "B1", spToRj(), savedGeneric(), "B1", u"NCM_JCAD"},
    {N, "B2", postedGeneric(), savedSpToRj(), "B2", u"NCM_JCAD"},
    {N, "B3", noDestKind(), savedSpToRj(), "B3", u"NCM_JCAD"},
    {N, "B4", spToRj(), savedSpToRj(), "B4", u"NCM_JCAD"},
    {N, "B5", spToRj(), savedAllDestsNational(), "A4", u"NCM_JCAD"},
    {N, "B6", noOriginKind(), saved(u"1058/MG", u"1058/RJ"), "B6", u"NCM_JCAD"},
    {N, "B7", spToRj(), savedSpToRj(), "B4", u"NCM_JCAD"},
    {N, "B7", noDestKind(), savedSpToRj(), "B3", u"NCM_JCAD"},
    {N, "B8", spToRj(), savedAllOriginsNational(), "A3", u"NCM_JCAD"},
    // Per product: A4p for all destinations, no A6; B5 decides when A4p does not hold.
    {P, "A1", spToRj(), saved(u"", u""), "A1", u"Produto_JCAD"},
    {P, "A2", posted(u"", u""), savedSpToRj(), "A2", u"Produto_JCAD_Especifico"},
    {P, "A3", posted(u"1058/SP", u"1058/RJ/3304"), saved(u"", u"1058/RJ"), "A3", u"Produto_JCAD"},
    {P, "A4p", posted(u"1058/SP", u"1058/SP"), saved(u"1058/SP", u""), "A4p", u"Produto_JCAD"},
    {P, "A4p", posted(u"1058/SP", u""), saved(u"1058/SP", u"1058/SP"), "A4p", u"Produto_JCAD"},
    {P, "A5", posted(u"", u"1058/RJ"), savedSpToRj(), "A5", u"Produto_JCAD_Especifico"},
    {P, "B1", spToRj(), savedGeneric(), "B1", u"Produto_JCAD"},
    {P, "B2", postedGeneric(), savedSpToRj(), "B2", u"Produto_JCAD"},
    {P, "B3", posted(u"1058/SP", u"").flags(u"T", u"N"), savedSpToRj(), "B3", u"Produto_JCAD"},
    {P, "B4", spToRj(), savedSpToRj(), "B4", u"Produto_JCAD"},
    {P, "B5", spToRj(), saved(u"1058/SP", u"").flags(u"I", u"N"), "B5", u"Produto_JCAD_Todos"},
    {P, "B6", noOriginKind(), saved(u"1058/MG", u"1058/RJ"), "B6", u"Produto_JCAD"},
    {P, "B7", spToRj(), savedSpToRj(), "B4", u"Produto_JCAD"},
    {P, "B8", spToRj(), savedAllOriginsNational(), "A3", u"Produto_JCAD"},
};

TEST(OverlapRulesTest, EveryRuleHoldsForItsPairAndTheListDecidesTheMessage)
{
    for (const RuleCase &row : kCases) {
        const taxrules::OverlapRules &rules = taxrules::overlapRules(row.level);
        const std::string what =
            QString::fromUtf16(rules.messagePrefix).toStdString() + " " + row.rule;
        const taxrules::OverlapRule *rule = ruleNamed(rules, row.rule);
        ASSERT_NE(rule, nullptr) << what;
        EXPECT_TRUE(taxrules::ruleHolds(rules, *rule, row.c, row.r)) << what;

        const taxrules::OverlapRule *first = taxrules::firstRuleThatHolds(rules, row.c, row.r);
        ASSERT_NE(first, nullptr) << what;
        EXPECT_STREQ(first->name, row.first) << what;
        EXPECT_EQ(taxrules::overlapMessageKey(rules, *first), QString::fromUtf16(row.message))
            << what;
    }
}

// Every rule of every level is reached by a row above.
TEST(OverlapRulesTest, TheTableCoversEveryRule)
{
    for (const OverlapLevel level : {D, N, P}) {
        const taxrules::OverlapRules &rules = taxrules::overlapRules(level);
        for (const auto stage : {rules.stageA, rules.stageB}) {
            for (const taxrules::OverlapRule &rule : stage) {
                const bool covered =
                    std::any_of(std::begin(kCases), std::end(kCases), [&](const RuleCase &row) {
                        return row.level == level && std::strcmp(row.rule, rule.name) == 0;
                    });
                EXPECT_TRUE(covered) << int(level) << " " << rule.name;
            }
        }
    }
}

// The same pairs with the value ranges apart, or with the posted record's own sequence,
// collide no more: every rule needs another record of the level whose ranges meet.
TEST(OverlapRulesTest, NoRuleHoldsWithoutOverlappingRanges)
{
    for (const RuleCase &row : kCases) {
        const taxrules::OverlapRules &rules = taxrules::overlapRules(row.level);
        Scope apart = row.r;
        apart.values(1000, 2000);
        EXPECT_EQ(taxrules::firstRuleThatHolds(rules, row.c, apart), nullptr) << row.rule;
        Scope itself = row.r;
        itself.saved(row.c.sequence);
        EXPECT_EQ(taxrules::firstRuleThatHolds(rules, row.c, itself), nullptr) << row.rule;
    }
}

}  // namespace
