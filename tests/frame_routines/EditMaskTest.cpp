#include "frame/core/EditMask.h"

#include <gtest/gtest.h>

using namespace frame;

namespace {

QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

}  // namespace

// One row per mask and value: how a stored value is shown, how the shown text is stored
// again, and whether it counts as complete.
TEST(EditMask, FormatStripAndCompleteness)
{
    struct Row
    {
        const char16_t *mask;
        const char16_t *stored;
        const char16_t *shown;
        const char16_t *storedAgain;
        bool complete;
    };
    const Row rows[] = {
        // CEST: bare digits get the mask's points; stored again without them.
        {u"99.999.99;0; ", u"1234567", u"12.345.67", u"1234567", true},
        {u"99.999.99;0; ", u"12345", u"12.345.  ", u"12345", false},
        // An already formatted value in a no-literal mask: the points are skipped.
        {u"99.999.99;0; ", u"12.345.67", u"12.345.67", u"1234567", true},
        // NCM and product defaults.
        {u"9999.99.99;0; ", u"01012100", u"0101.21.00", u"01012100", true},
        {u"99.999.999;0; ", u"", u"  .   .   ", u"", false},
        // Dates keep their literals; the blank mask is stored blank (and trimmed by !).
        {u"!99/99/9999;1; ", u"31/01/2026", u"31/01/2026", u"31/01/2026", true},
        {u"!99/99/9999;1; ", u"", u"  /  /    ", u"/  /", false},
        {u"!99/99/9999;1; ", u"3101", u"31/01/    ", u"31/01/", false},
        // CPF and CNPJ.
        {u"999.999.999-99;0; ", u"12345678909", u"123.456.789-09", u"12345678909", true},
        {u"99.999.999/9999-99;0; ", u"12345678000190", u"12.345.678/0001-90", u"12345678000190",
         true},
        // Optional digits may stay blank; a default blank character is "_".
        {u"9900;0", u"12", u"12__", u"12", true},
        {u"99;0", u"1", u"1_", u"1", false},
        // Letter classes and case: > upper, < lower, <> off.
        {u">LL<ll<>c;0;_", u"abCDx", u"ABcdx", u"ABcdx", true},
        {u"LL;0;_", u"a1", u"a_", u"a", false},
        {u"AA-aa;1;_", u"x9-", u"x9-__", u"x9-  ", true},
        // \ makes the next picture character a literal.
        {u"\\99-9;0;_", u"12", u"91-2", u"12", true},
        // Sign slot.
        {u"#999;0;_", u"-123", u"-123", u"-123", true},
    };
    for (const Row &row : rows) {
        const EditMask mask(s(row.mask));
        const QString shown = mask.format(s(row.stored));
        SCOPED_TRACE(s(row.mask).toStdString() + " <- " + s(row.stored).toStdString());
        EXPECT_EQ(shown, s(row.shown));
        EXPECT_EQ(mask.strip(shown), s(row.storedAgain));
        EXPECT_EQ(mask.isComplete(shown), row.complete);
    }
}

TEST(EditMask, SectionsAndBlankText)
{
    const EditMask date(QStringLiteral("!99/99/9999;1; "));
    EXPECT_TRUE(date.savesLiterals());
    EXPECT_EQ(date.blank(), QLatin1Char(' '));
    EXPECT_EQ(date.length(), 10);
    EXPECT_TRUE(date.isBlank(QStringLiteral("  /  /    ")));
    EXPECT_FALSE(date.isBlank(QStringLiteral(" 1/  /    ")));

    const EditMask bare(QStringLiteral("999"));
    EXPECT_TRUE(bare.savesLiterals());
    EXPECT_EQ(bare.blank(), QLatin1Char('_'));

    // An escaped ';' belongs to the picture, not to the sections.
    const EditMask escaped(QStringLiteral("9\\;9;0;*"));
    EXPECT_FALSE(escaped.savesLiterals());
    EXPECT_EQ(escaped.blank(), QLatin1Char('*'));
    EXPECT_EQ(escaped.format(QStringLiteral("12")), QStringLiteral("1;2"));

    EXPECT_TRUE(EditMask(QString()).isEmpty());
}

TEST(EditMask, WrongCharactersMakeTextIncomplete)
{
    const EditMask ncm(QStringLiteral("9999.99.99;0; "));
    EXPECT_FALSE(ncm.isComplete(QStringLiteral("0101.2A.00")));
    EXPECT_FALSE(ncm.isComplete(QStringLiteral("0101.21")));  // shorter than the mask
    EXPECT_TRUE(ncm.accepts(0, QLatin1Char('5')));
    EXPECT_FALSE(ncm.accepts(0, QLatin1Char('x')));
    EXPECT_FALSE(ncm.accepts(4, QLatin1Char('.')));  // literal position
    EXPECT_FALSE(ncm.accepts(10, QLatin1Char('1')));
}
