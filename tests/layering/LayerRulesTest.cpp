/*
 * Feeds small rule texts to LayerRules::parse and checks the folder found for each file, the
 * directions allowed and the exact errors for rules that can't stand; a last test runs findCycles
 * on hand-made graphs. The three LayerRules tests share kRules, which must parse without errors.
 * Table rows print their input when they fail.
 */
#include "Cycles.h"
#include "LayerRules.h"

#include <QString>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace layering;

namespace {

const QString kRules =
    u"# the client's frame\n"
    u"frame/wire:\n"
    u"frame/core: frame/wire   # lower first\n"
    u"screens:\n"
    u"    frame/*  # an indented line goes on with the list above\n"
    u"server/rpc:\n"
    u"server: server/*\n"
    u"tests/**: *\n"_s;

}  // namespace

TEST(LayerRules, FilesBelongToTheirDeclaredFolder)
{
    const struct
    {
        QString file;
        QString folder;
    } rows[] = {
        {u"frame/core/Value.h"_s, u"frame/core"_s},
        {u"server/rpc/ArgCheck.h"_s, u"server/rpc"_s},
        {u"server/ServerMain.cpp"_s, u"server"_s},
        {u"server/cache/Cache.h"_s, {}},  // a subfolder is not its parent's unless "/**"
        {u"tests/a/b/Test.cpp"_s, u"tests"_s},
        {u"frame/Loose.h"_s, {}},
        {u"Top.cpp"_s, {}},
    };
    const LayerRules rules = LayerRules::parse(kRules);
    // Stops here on errors, since the rows below rely on every folder being declared.
    ASSERT_TRUE(rules.errors().isEmpty()) << rules.errors().join(u'\n').toStdString();
    for (const auto &row : rows)
        EXPECT_EQ(rules.folderOf(row.file), row.folder) << row.file.toStdString();
}

TEST(LayerRules, IncludesGoOnlyTheDeclaredWay)
{
    const struct
    {
        QString from;
        QString to;
        bool allowed;
    } rows[] = {
        {u"frame/core"_s, u"frame/wire"_s, true}, {u"frame/wire"_s, u"frame/core"_s, false},
        {u"frame/core"_s, u"frame/core"_s, true},  // a folder's own files
        {u"screens"_s, u"frame/core"_s, true},     // "frame/*"
        {u"screens"_s, u"frame/wire"_s, true},    {u"frame/core"_s, u"screens"_s, false},
        {u"screens"_s, u"server/rpc"_s, false},   {u"server"_s, u"server/rpc"_s, true},
        {u"server/rpc"_s, u"server"_s, false},    {u"tests"_s, u"server"_s, true},  // "*"
        {u"server"_s, u"tests"_s, false},
    };
    const LayerRules rules = LayerRules::parse(kRules);
    for (const auto &row : rows) {
        EXPECT_EQ(rules.mayInclude(row.from, row.to), row.allowed)
            << row.from.toStdString() << " -> " << row.to.toStdString();
    }
}

TEST(LayerRules, RefusesRulesThatCannotHold)
{
    const struct
    {
        QString text;
        QString error;
    } rows[] = {
        {u"a b"_s, u"linha 1: esperado \"PASTA: PASTAS...\", encontrado \"a b\""_s},
        {u"a: b"_s, u"linha 1: a usa b, que não foi declarada"_s},
        {u"a: x/*"_s, u"linha 1: a usa x/*, que não foi declarada"_s},
        {u"a:\n\na: "_s, u"linha 3: a pasta a já foi declarada na linha 1"_s},
        {u"a*/b:"_s, u"linha 1: nome de pasta inválido \"a*/b\""_s},
        {u"a:\nallow: a/X.h"_s, u"linha 2: esperado \"allow: ARQUIVO -> ARQUIVO\""_s},
        {u"  a"_s, u"linha 1: linha recuada sem uma pasta declarada logo acima"_s},
        {u"a:\nskip: x\n  a"_s, u"linha 3: linha recuada sem uma pasta declarada logo acima"_s},
        {u"a:\nb: a\n  c"_s, u"linha 2: b usa c, que não foi declarada"_s},
        {u"a: c\nb: a\nc: b"_s, u"as regras permitem um ciclo entre pastas: a -> c -> b -> a"_s},
    };
    // Comparing the whole list shows that each text gives exactly one error, with no follow-up
    // messages.
    for (const auto &row : rows) {
        EXPECT_EQ(LayerRules::parse(row.text).errors(), QStringList{row.error})
            << row.text.toStdString();
    }
    EXPECT_TRUE(LayerRules::parse(kRules).errors().isEmpty());
}

TEST(Cycles, EachCycleOnceFromItsSmallestNode)
{
    // The walk starts at a, goes on to b and c, and c's edge back to a closes the first cycle.
    // Then a's second edge leads to d, whose edge to itself gives d, d; e leads nowhere. That
    // order is also the order expected.
    const QMap<QString, QStringList> edges{
        {u"c"_s, {u"a"_s}}, {u"a"_s, {u"b"_s, u"d"_s}},
        {u"b"_s, {u"c"_s}}, {u"d"_s, {u"d"_s, u"e"_s}},
        {u"e"_s, {}},
    };
    const QList<QStringList> expected{
        {u"a"_s, u"b"_s, u"c"_s, u"a"_s},
        {u"d"_s, u"d"_s},
    };
    EXPECT_EQ(findCycles(edges), expected);
    // A plain chain has no cycle; c is no key of the map and counts as a node without edges.
    EXPECT_TRUE(findCycles({{u"a"_s, {u"b"_s}}, {u"b"_s, {u"c"_s}}}).isEmpty());
}
