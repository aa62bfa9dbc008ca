/*
 * Runs the scope flag check over a table of cases and pins down the one-letter codes for level and
 * side. Each case is written into a new record of one detail level, the check runs through the
 * scene, and three results are compared: pass or refusal, the message shown and the column the
 * grid ends on. The second test needs no scene, since the code conversions are plain functions.
 */
#include "ValidatorScene.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The stored scope flags against the countries and states of the record: every refusal
// shows the origin country.
TEST(ScopeFlagsTest, FlagsAgreeWithCountriesAndStates)
{
    // Building the scene opens a window and loads the reference sets, so one scene serves the
    // whole table and restart() separates the cases.
    ValidatorScene scene;
    const QString national = u"País origem e destino devem ser iguais para operações nacionais."_s;
    const QString international =
        u"País origem e destino devem ser diferentes para operações internacionais."_s;
    const QString intrastate = u"Estado origem e destino devem iguais para operações estaduais."_s;
    const QString interstate =
        u"Estado origem e destino devem ser diferentes para operações interestaduais."_s;
    const struct
    {
        Level level;
        // As the cases show, "N" wants equal countries and "I" different ones, while "T" puts no
        // demand on them. For the second flag, "E" is refused when either the states or the
        // countries differ. "I" is refused for equal states, but passes when all four places are
        // empty.
        const char *internal, *interstateFlag;  // IDCSTINTERNA, IDCSTINTEREST
        const char *countryFrom, *countryTo, *stateFrom, *stateTo;
        // Empty when the case must pass; otherwise the exact text of the refusal.
        QString message;
    } cases[] = {
        {Level::Padrao, "T", "T", "1058", "0132", "SP", "RJ", QString()},
        {Level::Padrao, "N", "T", "1058", "0132", "", "", national},
        {Level::NCM, "N", "T", "1058", "1058", "", "", QString()},
        {Level::NCM, "I", "T", "1058", "1058", "", "", international},
        {Level::Produto, "I", "T", "1058", "0132", "", "", QString()},
        // The national flag is checked first.
        {Level::Padrao, "N", "E", "1058", "0132", "SP", "SP", national},
        {Level::Padrao, "T", "E", "1058", "0132", "SP", "SP", intrastate},
        {Level::NCM, "T", "E", "1058", "1058", "SP", "RJ", intrastate},
        {Level::NCM, "T", "E", "1058", "1058", "SP", "SP", QString()},
        {Level::Produto, "T", "I", "1058", "1058", "SP", "SP", interstate},
        // A product record keeps "I" when a state is cleared: equal empties refuse it.
        {Level::Produto, "T", "I", "1058", "1058", "", "", interstate},
        {Level::Produto, "T", "I", "", "", "SP", "SP", interstate},
        {Level::Produto, "T", "I", "", "", "", "", QString()},
        {Level::Padrao, "T", "I", "1058", "1058", "SP", "RJ", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.internal) + c.interstateFlag + " " + c.countryFrom + "/" +
                     c.stateFrom + " " + c.countryTo + "/" + c.stateTo);
        // Without a new record, values and the selected column of the previous case would carry
        // over into this one.
        scene.restart();
        const std::pair<const char16_t *, const char *> values[] = {
            {u"IDCSTINTERNA", c.internal},  {u"IDCSTINTEREST", c.interstateFlag},
            {u"CDPAISORIG", c.countryFrom}, {u"CDPAISDEST", c.countryTo},
            {u"SGESTAORIG", c.stateFrom},   {u"SGESTADEST", c.stateTo},
        };
        for (const auto &[name, value] : values)
            scene.field(c.level, name).setAsString(QString::fromLatin1(value));
        const bool passed = scene.passes([&] { scene.validators().vd_AbrangenciaCST(c.level); });
        EXPECT_EQ(passed, c.message.isEmpty());
        EXPECT_EQ(scene.shown(), c.message);
        // restart() leaves the grid on CDMENSAGEM, so a pass must not move it. A refusal goes to
        // CDPAISORIG even when the states are what disagree.
        EXPECT_EQ(scene.grid(c.level).selectedField(), passed ? u"CDMENSAGEM"_s : u"CDPAISORIG"_s);
    }
}

// The one-letter codes the chains pass: "S" default, "X" NCM, anything else the product
// level; "O" the origin side, anything else the destination.
TEST(ScopeFlagsTest, LevelAndSideCodes)
{
    using taxdetail::levelOfCode;
    using taxdetail::Side;
    using taxdetail::sideOfCode;
    EXPECT_EQ(levelOfCode(u"S"), Level::Padrao);
    EXPECT_EQ(levelOfCode(u"X"), Level::NCM);
    EXPECT_EQ(levelOfCode(u"N"), Level::Produto);
    // The match is case-sensitive: a small "s" falls through to the product level.
    EXPECT_EQ(levelOfCode(u"s"), Level::Produto);
    EXPECT_EQ(sideOfCode(u"O"), Side::Origin);
    EXPECT_EQ(sideOfCode(u"D"), Side::Destination);
}
