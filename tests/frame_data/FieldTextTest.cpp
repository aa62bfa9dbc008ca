/*
 * Checks how a field's stored value becomes shown text and how typed text becomes a value again,
 * for double, date and string fields. Each test gets a new record set with one appended row and
 * reaches it through three field pointers. Shown text uses a comma decimal and day-first dates,
 * while the input side also takes a point decimal and ISO dates. The last test puts conversion
 * functions between a stored code and its text.
 */
#include "frame/core/RecordSet.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using frame::FieldType;
using frame::RecordSet;

namespace {

// One editable row with a field of each type.
class FieldTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fields come first, since createEmpty opens the set with them and append then gives
        // the row that the setters write to.
        vr = set.addField(u"VRALIQUOTA"_s, FieldType::Double);
        dt = set.addField(u"DTVALREGRAFISC"_s, FieldType::DateTime);
        id = set.addField(u"IDATIVO"_s, FieldType::String, 1);
        set.createEmpty();
        set.append();
    }

    RecordSet set{u"cdsRegra"_s};
    frame::Field *vr = nullptr;
    frame::Field *dt = nullptr;
    frame::Field *id = nullptr;
};

}  // namespace

TEST_F(FieldTextTest, NumbersShowThroughTheirDisplayFormat)
{
    // Rounding comes before grouping and sign: 999.995 grows to 1.000,00 and gains a separator,
    // and -0.004 becomes 0,00 without its minus.
    const struct
    {
        double value;
        const char *format;
        const char *text;
    } cases[] = {
        {1.5, "", "1,5"},
        {0.1 + 0.2, "", "0,3"},
        {18, "", "18"},
        {-2.25, "", "-2,25"},
        {1.5, "0.00", "1,50"},
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {-1234.5, "#,##0.00", "-1.234,50"},
        {0.004, "0.00", "0,00"},
        {-0.004, "0.00", "0,00"},
        {999.995, "#,##0.00", "1.000,00"},
        {0.5, "#.##", ",5"},
        {12.3456, "0.####", "12,3456"},
        {7, "00", "07"},
        {18, "0.00 %", "18,00 %"},
    };
    for (const auto &c : cases) {
        vr->setDisplayFormat(QString::fromLatin1(c.format));
        vr->setValue(c.value);
        EXPECT_EQ(vr->displayText(), QString::fromUtf8(c.text)) << c.format << " " << c.value;
    }
    vr->clear();
    EXPECT_EQ(vr->displayText(), QString());
}

TEST_F(FieldTextTest, TextIsReadAsAUserTypesIt)
{
    // A lone point is a decimal sign, but beside a comma it only groups digits, so 1.234,56 reads
    // as 1234.56.
    const struct
    {
        const char *text;
        QVariant expected;  // invalid: null
    } numbers[] = {
        {"1,5", 1.5}, {"1.5", 1.5}, {"1.234,56", 1234.56}, {" 18 ", 18.0}, {"", QVariant()},
    };
    for (const auto &c : numbers) {
        vr->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(vr->value(), c.expected) << c.text;
    }
    const QDateTime day(QDate(2026, 1, 31), QTime(0, 0));
    for (const char *text : {"31/01/2026", "2026-01-31", "2026-01-31T00:00:00.000"}) {
        dt->setText(QString::fromLatin1(text));
        EXPECT_EQ(dt->asDateTime(), day) << text;
    }
    EXPECT_EQ(dt->displayText(), u"31/01/2026"_s);
    dt->setText(QString());
    EXPECT_TRUE(dt->isNull());
    // Trailing junk is not cut off, and 31 February does not roll over into March: both throw.
    EXPECT_THROW(vr->setText(u"1,5x"_s), std::invalid_argument);
    EXPECT_THROW(dt->setText(u"31/02/2026"_s), std::invalid_argument);
}

TEST_F(FieldTextTest, DatesShowThroughTheirDisplayFormat)
{
    dt->setValue(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    EXPECT_EQ(dt->displayText(), u"04/03/2026 05:06:07"_s);
    dt->setDisplayFormat(u"dd/mm/yyyy"_s);
    EXPECT_EQ(dt->displayText(), u"04/03/2026"_s);
    // The same mm means minutes after hh and the month after dd.
    dt->setDisplayFormat(u"hh:mm dd/mm/yy"_s);
    EXPECT_EQ(dt->displayText(), u"05:06 04/03/26"_s);
}

TEST_F(FieldTextTest, ConversionsStandBetweenCodeAndText)
{
    id->setDisplayConversion(
        [](const frame::Field &f) { return f.value().toString() == u"S"_s ? u"Sim"_s : u"Não"_s; });
    id->setInputConversion([](frame::Field &f, const QString &text) {
        f.setValue(text.startsWith(u'S', Qt::CaseInsensitive) ? u"S"_s : u"N"_s);
    });
    // The input conversion stores S for the lower-case sim, and the display conversion turns that
    // S into Sim.
    set.setFieldText(u"IDATIVO"_s, u"sim"_s);
    EXPECT_EQ(id->value().toString(), u"S"_s);
    EXPECT_EQ(set.fieldText(u"idativo"_s), u"Sim"_s);
    EXPECT_EQ(id->editText(), u"Sim"_s);
    id->setAsString(u"N"_s);  // the raw setter skips the conversion
    EXPECT_EQ(id->displayText(), u"Não"_s);
}
