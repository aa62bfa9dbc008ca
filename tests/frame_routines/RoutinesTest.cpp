/*
 * Checks the text helpers of Routines.h against fixed inputs and results: padding digit codes,
 * stripping mask punctuation, recognising blank text and choosing edit masks. DBPict also depends
 * on Settings, whose overrides are shared by the whole process, so its test clears them on entry
 * and on exit.
 */
#include "frame/core/Routines.h"
#include "frame/core/Settings.h"

#include <gtest/gtest.h>

using namespace frame;

TEST(Ajusta, FitsDigitCodesAndLeavesOtherTextAlone)
{
    struct Row
    {
        const char16_t *text;
        int length;
        const char16_t *expected;
    };
    const Row rows[] = {
        {u"12", 10, u"0000000012"},  // rule code typed short
        {u"1", 2, u"01"},            // tax code
        {u" 7 ", 3, u"007"},         // blanks around a code are dropped first
        {u"123", 3, u"123"},         // already at width
        {u"12345", 3, u"12345"},     // wider than the field: never cut
        {u"", 3, u""},               // nothing typed stays nothing, not "000"
        {u"   ", 3, u""},
        {u"A1", 3, u"A1"},  // not a digit code: unchanged
        {u" 1.2 ", 4, u"1.2"},
        {u"-1", 3, u"-1"},
    };
    // EXPECT lets the remaining rows run after a mismatch, so the text and the width are streamed
    // to tell which row failed.
    for (const Row &row : rows) {
        const QString text = QString::fromUtf16(row.text);
        EXPECT_EQ(Ajusta(text, row.length), QString::fromUtf16(row.expected))
            << text.toStdString() << " / " << row.length;
    }
}

TEST(RetSemMascara, RemovesMaskPunctuationOnly)
{
    struct Row
    {
        const char16_t *text;
        const char16_t *expected;
    };
    // Nothing is trimmed or squeezed: in the phone row the brackets and the hyphen go, but the
    // blank after 11 survives.
    const Row rows[] = {
        {u"12.345.678/0001-90", u"12345678000190"},
        {u"(11) 1234-5678", u"11 12345678"},
        {u"1,2.3/4-5(6)7", u"1234567"},
        {u"AB.cd 9", u"ABcd 9"},  // letters and spaces stay
        {u"", u""},
        {u"./-(),", u""},
    };
    for (const Row &row : rows)
        EXPECT_EQ(RetSemMascara(QString::fromUtf16(row.text)), QString::fromUtf16(row.expected));
}

TEST(EmptyString, TrueForEmptyAndBlankText)
{
    EXPECT_TRUE(EmptyString(QString()));
    EXPECT_TRUE(EmptyString(QStringLiteral("")));
    EXPECT_TRUE(EmptyString(QStringLiteral(" \t\n ")));
    // Text is judged by the characters left after trimming, not by its numeric value, so a lone
    // zero counts as filled in.
    EXPECT_FALSE(EmptyString(QStringLiteral(" 0 ")));
}

TEST(PictPess, MaskByPersonType)
{
    EXPECT_EQ(PictPess(QStringLiteral("F")), QStringLiteral("999.999.999-99;0; "));
    EXPECT_EQ(PictPess(QStringLiteral("J")), QStringLiteral("99.999.999/9999-99;0; "));
    // Blanks and letter case in the type are ignored, while an unknown type gets no mask at all
    // instead of a default one.
    EXPECT_EQ(PictPess(QStringLiteral(" j")), PictPess(QStringLiteral("J")));
    EXPECT_TRUE(PictPess(QStringLiteral("X")).isEmpty());
    EXPECT_TRUE(PictPess(QString()).isEmpty());
}

TEST(DBPict, PicturesComeFromSettingsWithDefaults)
{
    // An override left by another test would hide the defaults expected next.
    Settings::clearOverrides();
    EXPECT_EQ(DBPict(7), QStringLiteral("9999.99.99;0; "));
    EXPECT_EQ(DBPict(0), QStringLiteral("99.999.999;0; "));
    EXPECT_TRUE(DBPict(3).isEmpty());

    // Two different masks show that the kinds do not cross: 0 follows masks/product and 7 follows
    // masks/ncm.
    Settings::setValue(QStringLiteral("masks/product"), QStringLiteral("999.999;0; "));
    Settings::setValue(QStringLiteral("masks/ncm"), QStringLiteral("9999.99.99.99;0; "));
    EXPECT_EQ(DBPict(0), QStringLiteral("999.999;0; "));
    EXPECT_EQ(DBPict(7), QStringLiteral("9999.99.99.99;0; "));
    Settings::clearOverrides();
}
