#include "taxrules/OverlapCheck.h"
#include "tests/overlap/ScopeBuilder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace overlaptest;
using taxrules::OverlapLevel;

namespace {

// The rule and message the scan of `candidates` ends with, "" when nothing is in the way.
struct Found
{
    qsizetype index = -1;
    std::string rule;
    QString message;
};

Found scan(OverlapLevel level, const Scope &c, const std::vector<Scope> &candidates)
{
    const std::vector<taxrules::ScopeRecord> records(candidates.begin(), candidates.end());
    const auto collision = taxrules::findCollision(level, c, records);
    if (!collision)
        return {};
    return {collision->index, collision->rule->name, collision->messageKey};
}

Scope sameScope()
{
    return saved(u"1058/SP", u"1058/RJ");
}

TEST(OverlapScanTest, AnEmptyLevelNeverCollides)
{
    for (const OverlapLevel level :
         {OverlapLevel::Default, OverlapLevel::Ncm, OverlapLevel::Product})
        EXPECT_EQ(scan(level, posted(u"", u""), {}).index, -1);
}

// The copy holds the record being edited as saved: its own sequence keeps it out, the
// next record with the same scope is in the way.
TEST(OverlapScanTest, AnEditedRecordIsNotComparedWithItsSavedSelf)
{
    const Scope editing = posted(u"1058/SP", u"1058/RJ").saved(u"5");
    EXPECT_EQ(scan(OverlapLevel::Default, editing, {sameScope().saved(u"5")}).index, -1);
    const Found found =
        scan(OverlapLevel::Default, editing, {sameScope().saved(u"5"), sameScope().saved(u"6")});
    EXPECT_EQ(found.index, 1);
    EXPECT_EQ(found.rule, "B3d");
}

TEST(OverlapScanTest, ValueRangesMeetWithTheirBoundsIncluded)
{
    struct Row
    {
        double fromC, toC, fromR, toR;
        bool collide;
    };
    const Row rows[] = {
        {0, 0, 0, 0, true},            // ranges not used: both read 0 to 0
        {0, 100, 100, 200, true},      // the bound is in both
        {100, 200, 0, 100, true},      // and the other way round
        {0, 100, 100.01, 200, false},  // just apart
        {100.01, 200, 0, 100, false},  //
        {10, 20, 0, 100, true},        // within
        {0, 100, 0, 0, true},          // an unused range is 0 to 0
        {0.01, 100, 0, 0, false},      //
    };
    for (const Row &row : rows) {
        const Scope c = posted(u"1058/SP", u"1058/RJ").values(row.fromC, row.toC);
        const Scope r = sameScope().values(row.fromR, row.toR);
        for (const OverlapLevel level :
             {OverlapLevel::Default, OverlapLevel::Ncm, OverlapLevel::Product})
            EXPECT_EQ(scan(level, c, {r}).index == 0, row.collide)
                << row.fromC << "-" << row.toC << " " << row.fromR << "-" << row.toR;
    }
}

// Per NCM the quantity ranges must meet too; the other levels do not read them.
TEST(OverlapScanTest, DisjointQuantityRangesKeepNcmRecordsApart)
{
    const Scope c = posted(u"1058/SP", u"1058/RJ").values(0, 100).quantities(0, 10);
    EXPECT_EQ(scan(OverlapLevel::Ncm, c, {sameScope().values(50, 80).quantities(11, 20)}).index,
              -1);
    EXPECT_EQ(scan(OverlapLevel::Ncm, c, {sameScope().values(50, 80).quantities(10, 20)}).rule,
              "B4");
    EXPECT_EQ(scan(OverlapLevel::Product, c, {sameScope().values(50, 80).quantities(11, 20)}).rule,
              "B4");
}

// Keys compare exactly: another NCM or product, or the same code in other letters, is
// never in the way; the default level has no key.
TEST(OverlapScanTest, RecordsOfAnotherKeyNeverCollide)
{
    struct Row
    {
        OverlapLevel level;
        const char16_t *keyC, *keyR;
        bool collide;
    };
    const Row rows[] = {
        {OverlapLevel::Ncm, u"0101.21.00", u"0101.21.00", true},
        {OverlapLevel::Ncm, u"0101.21.00", u"0101.29.00", false},
        {OverlapLevel::Product, u"AB-10", u"AB-10", true},
        {OverlapLevel::Product, u"AB-10", u"ab-10", false},
        {OverlapLevel::Product, u"AB-10", u"AB-11", false},
        {OverlapLevel::Default, u"", u"anything", true},
    };
    for (const Row &row : rows) {
        const Scope c = posted(u"", u"").keyed(row.keyC);
        const Scope r = saved(u"", u"").keyed(row.keyR);
        EXPECT_EQ(scan(row.level, c, {r}).index == 0, row.collide)
            << QString::fromUtf16(row.keyR).toStdString();
    }
}

// R for a specific origin and all destinations; C for the same origin and a specific
// destination, intrastate or interstate.
TEST(OverlapScanTest, AllDestinationsMeetASpecificOneByLevel)
{
    const Scope r = saved(u"1058/SP", u"");
    const Scope intrastate = posted(u"1058/SP", u"1058/SP");
    const Scope interstate = posted(u"1058/SP", u"1058/RJ");
    EXPECT_EQ(scan(OverlapLevel::Default, interstate, {r}).rule, "A4");
    EXPECT_EQ(scan(OverlapLevel::Default, interstate, {r}).message, u"ImpPadrao_JCAD");
    EXPECT_EQ(scan(OverlapLevel::Product, intrastate, {r}).rule, "A4p");
    EXPECT_EQ(scan(OverlapLevel::Product, intrastate, {r}).message, u"Produto_JCAD");
    EXPECT_EQ(scan(OverlapLevel::Product, interstate, {r}).index, -1);
    EXPECT_EQ(scan(OverlapLevel::Ncm, interstate, {r}).rule, "A4");
}

// A record for everything collides with the first overlapping record, which says which
// message: A2 for a specific one, A1 when that one is for everything too.
TEST(OverlapScanTest, ARecordForEverythingMeetsTheFirstOverlappingRecord)
{
    const Scope all = posted(u"", u"").values(0, 100);
    const std::vector<Scope> specificFirst = {sameScope().values(200, 300),
                                              sameScope().values(50, 60), saved(u"", u"")};
    Found found = scan(OverlapLevel::Default, all, specificFirst);
    EXPECT_EQ(found.index, 1);
    EXPECT_EQ(found.message, u"ImpPadrao_JCAD_Especifico");
    found = scan(OverlapLevel::Default, all, {sameScope().values(200, 300), saved(u"", u"")});
    EXPECT_EQ(found.index, 1);
    EXPECT_EQ(found.message, u"ImpPadrao_JCAD");
}

// Several records in the way: the first in load order decides the message.
TEST(OverlapScanTest, TheFirstRecordInTheWayDecides)
{
    const Scope c = posted(u"1058/SP", u"1058/RJ");
    const std::vector<Scope> candidates = {saved(u"1058/MG", u"1058/BA"),
                                           saved(u"1058/SP", u"1058/RJ").kinds(u"", u"E"),
                                           saved(u"", u"")};
    const Found found = scan(OverlapLevel::Default, c, candidates);
    EXPECT_EQ(found.index, 1);
    EXPECT_EQ(found.rule, "B3d");
    std::vector<Scope> reversed(candidates.rbegin(), candidates.rend());
    EXPECT_EQ(scan(OverlapLevel::Default, c, reversed).rule, "A1");
}

// Records that differ in the national or the state flag alone stand side by side.
TEST(OverlapScanTest, SpecificScopesNeedEqualNationalAndFittingStateFlags)
{
    struct Row
    {
        const char16_t *stateC, *countryC, *stateR, *countryR;
        bool collide;
    };
    const Row rows[] = {
        {u"I", u"N", u"I", u"N", true}, {u"I", u"N", u"I", u"I", false},
        {u"I", u"N", u"T", u"N", true}, {u"I", u"N", u"E", u"N", false},
        {u"T", u"N", u"E", u"N", true}, {u"X", u"N", u"T", u"N", false},
        {u"X", u"N", u"X", u"N", true},
    };
    for (const Row &row : rows) {
        const Scope c = posted(u"1058/SP", u"1058/RJ").flags(row.stateC, row.countryC);
        const Scope r = sameScope().flags(row.stateR, row.countryR);
        EXPECT_EQ(scan(OverlapLevel::Ncm, c, {r}).index == 0, row.collide)
            << QString::fromUtf16(row.stateC).toStdString()
            << QString::fromUtf16(row.stateR).toStdString();
    }
}

}  // namespace
