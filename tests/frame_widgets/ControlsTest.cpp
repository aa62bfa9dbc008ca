/*
 * Checks the edit controls and the data-bound controls. The edits receive real key events, and the
 * tests compare the text they show with the value they hand back. The bound controls share a
 * fixture in which a record set with two rows feeds a data source: a label follows its current
 * row, and a lookup button moves that row with answers from the scripted interaction.
 */
#include "frame/core/Abort.h"
#include "frame/core/DataSource.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/BtnPesquisa.h"
#include "frame/widgets/DateEditPlus.h"
#include "frame/widgets/DbText.h"
#include "frame/widgets/MaskEdit.h"
#include "frame/widgets/NumberEdit.h"
#include "tests/support/ScriptedInteraction.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(MaskEditTest, TypedSlotsGiveTheStoredValue)
{
    struct Case
    {
        QString mask;
        QString typed;
        QString stored;
        QString shown;
    };
    // The part after the first semicolon decides whether the separators are stored. With 0,
    // 12345678 is shown as 12.345.678 but stored bare; with 1 the stored value is 1234.56.78, dots
    // included. The > turns sp into SP, and without a mask the text is kept as typed.
    const Case cases[] = {
        {u"99.999.999;0; "_s, u"12345678"_s, u"12345678"_s, u"12.345.678"_s},
        {u"9999.99.99;1; "_s, u"12345678"_s, u"1234.56.78"_s, u"1234.56.78"_s},
        {u"!99/99/9999;1; "_s, u"01022024"_s, u"01/02/2024"_s, u"01/02/2024"_s},
        {u">LL;0; "_s, u"sp"_s, u"SP"_s, u"SP"_s},
        {QString(), u"livre"_s, u"livre"_s, u"livre"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mask.toStdString());
        frame::MaskEdit edit;
        edit.setEditMask(c.mask);
        edit.show();
        QTest::keyClicks(&edit, c.typed);
        EXPECT_EQ(edit.value(), c.stored);
        EXPECT_EQ(edit.displayText(), c.shown);
        EXPECT_TRUE(edit.isComplete());

        // A second control checks the way back: setting the stored value, with or without
        // separators, has to show the same text as typing did.
        frame::MaskEdit shown;
        shown.setEditMask(c.mask);
        shown.setValue(c.stored);
        EXPECT_EQ(shown.displayText(), c.shown);
    }
}

TEST(DateEditPlusTest, CheckValidDateAbortsOnlyOnAWrongDate)
{
    testsupport::ScriptedInteraction ui;
    frame::ScopedInteraction scope(ui);
    // 2024 is a leap year, so 29 February passes while 31 February does not. 1302 has no year, and
    // an empty field counts as no date and passes.
    const std::pair<QString, bool> cases[] = {
        {u"29022024"_s, true}, {u"31022024"_s, false}, {u"1302"_s, false}, {QString(), true}};
    for (const auto &[typed, valid] : cases) {
        SCOPED_TRACE(typed.toStdString());
        // Drops the messages of the previous case, so the counts below belong to this one.
        ui.clear();
        frame::DateEditPlus edit(u"depValidade"_s);
        edit.show();
        QTest::keyClicks(&edit, typed);
        if (valid) {
            EXPECT_NO_THROW(edit.CheckValidDate());
            EXPECT_TRUE(ui.texts().isEmpty());
        } else {
            // The user gets one message, and the exception then takes the caller out of its work.
            EXPECT_THROW(edit.CheckValidDate(), frame::SilentAbort);
            ASSERT_EQ(ui.texts().size(), 1);
            EXPECT_TRUE(ui.texts().first().contains(u"não é uma data válida"_s));
        }
    }
    frame::DateEditPlus edit(u"depValidade"_s);
    // Day and month come first in the display: 9 March 2024 reads 09/03/2024.
    edit.setDate(QDate(2024, 3, 9));
    EXPECT_EQ(edit.displayText(), u"09/03/2024"_s);
    EXPECT_EQ(edit.date(), QDate(2024, 3, 9));
}

TEST(NumberEditTest, TypingKeepsTheDigitLimits)
{
    frame::NumberEdit edit(u"edtAliquota"_s);
    // Three digits before the comma and two after it.
    edit.setLimits(3, 2);
    edit.show();
    // The 4, the 7 and the letter are refused while typing: 123 fills the whole part, the comma is
    // taken, and 56 fills the decimals.
    QTest::keyClicks(&edit, u"1234,567a"_s);
    EXPECT_EQ(edit.text(), u"123,56"_s);
    EXPECT_DOUBLE_EQ(edit.value(), 123.56);
}

class BoundControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        set.addField(u"CDIMPOSTO"_s, frame::FieldType::String, 2);
        set.addField(u"NMIMPOSTO"_s, frame::FieldType::String, 30);
        frame::DataPacket packet;
        // The packet reuses the definitions of the fields just added, so its columns match those
        // of the set.
        for (frame::Field *f : set.fields())
            packet.fields.append(f->def());
        packet.rows = {{u"01"_s, u"ICMS"_s}, {u"02"_s, u"IPI"_s}};
        set.loadPacket(packet);
        source.setDataSet(&set);
    }

    testsupport::ScriptedInteraction ui;
    frame::ScopedInteraction scope{ui};
    // Stays above the source that points to it, so that it is destroyed after it.
    frame::RecordSet set{u"cdsImposto"_s};
    frame::DataSource source{u"dtsImposto"_s};
};

TEST_F(BoundControlsTest, DbTextFollowsTheCurrentRowAndItsBinding)
{
    frame::DbText label(u"dbtNome"_s);
    label.bind(&source, u"NMIMPOSTO"_s);
    // The label may catch up through the event loop, so this waits up to a second instead of
    // comparing at once.
    const auto shows = [&label](const QString &text) {
        return QTest::qWaitFor([&] { return label.text() == text; }, 1000);
    };
    EXPECT_TRUE(shows(u"ICMS"_s));
    set.next();
    EXPECT_TRUE(shows(u"IPI"_s));
    set.edit();
    // The label shows the new text before it is posted, and cancelling brings IPI back.
    set.fieldByName(u"NMIMPOSTO")->setAsString(u"IPI Federal"_s);
    EXPECT_TRUE(shows(u"IPI Federal"_s));
    set.cancel();
    EXPECT_TRUE(shows(u"IPI"_s));
    label.setDataField(u"CDIMPOSTO"_s);
    // Compared without waiting: a change of field has to show at once. The second row is still
    // current, hence 02.
    EXPECT_EQ(label.text(), u"02"_s);
    frame::RecordSet other(u"cdsOutro"_s);
    other.addField(u"CDIMPOSTO"_s, frame::FieldType::String, 2);
    // The same field exists here but there is no row, so the label has to go blank and not keep
    // 02.
    other.createEmpty();
    source.setDataSet(&other);
    EXPECT_TRUE(shows(QString()));
}

TEST_F(BoundControlsTest, LookupButtonRunsItsStepsAroundThePicker)
{
    QStringList steps;
    frame::BtnPesquisa button(u"btpImposto"_s);
    button.setRecordSet(&set);
    button.setTitle(u"Imposto"_s);
    button.setEmptyText(u"Não há imposto cadastrado."_s);
    button.OnBeforePesq = [&] { steps << u"before"_s; };
    // Reads the current row at the moment it runs, so 02 in the steps proves that the picker had
    // already moved the set.
    button.OnAfterPesq = [&] { steps << set.fieldText(u"CDIMPOSTO"_s); };

    ui.chooseRow(1);
    button.click();
    EXPECT_EQ(steps, (QStringList{u"before"_s, u"02"_s}));
    ui.cancelPick();
    // After a cancelled pick the first handler has run again but the second has not, so the steps
    // grow by "before" alone.
    EXPECT_FALSE(button.pesquisar());
    EXPECT_EQ(steps, (QStringList{u"before"_s, u"02"_s, u"before"_s}));
    ASSERT_FALSE(ui.entries(testsupport::ScriptedInteraction::Kind::Pick).isEmpty());
    EXPECT_EQ(ui.entries(testsupport::ScriptedInteraction::Kind::Pick).first().text, u"Imposto"_s);
}

}  // namespace
