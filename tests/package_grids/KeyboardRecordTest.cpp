#include "../package_taxes/TaxScreen.h"

#include "frame/core/Dispatch.h"
#include "frame/widgets/PageControl.h"
#include "rules/PagesController.h"
#include "rules/TaxListController.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The default level of the draft rule's ICMS, shown and in focus.
class KeyboardRecordTest : public TaxScreenTest
{
protected:
    void SetUp() override
    {
        TaxScreenTest::SetUp();
        showRule("0000000005");
        ASSERT_TRUE(frame::guarded(u"load"_s, [&] { form->taxList().loadTaxList(); }));
        ASSERT_TRUE(showTax("01", "N"));
        form->pages().showIfEnabled(form->pgcImposto, form->tshImpostoPadrao);
        grid = form->dbgImpostoPadrao;
        set = grid->recordSet();
        grid->setFocus();
        settle();
    }

    void TearDown() override
    {
        if (set && set->state() != u"browse")
            set->cancel();
        TaxScreenTest::TearDown();
    }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    static void type(const char *characters)
    {
        for (const char *c = characters; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
    }
    // Tab until the cursor is on `field`, within one pass over the columns.
    bool tabTo(const char16_t *field)
    {
        for (int i = 0; i < grid->columns().size(); ++i) {
            if (grid->selectedField() == QStringView(field))
                return true;
            press(Qt::Key_Tab);
        }
        return grid->selectedField() == QStringView(field);
    }

    frame::DbGrid *grid = nullptr;
    frame::RecordSet *set = nullptr;
};

}  // namespace

TEST_F(KeyboardRecordTest, AWholeDefaultRecordIsTypedFromTheKeyboardAlone)
{
    const int before = set->recordCount();
    press(Qt::Key_Insert);
    ASSERT_EQ(set->state(), u"insert"_s);
    // In column order; each field reached by Tab alone.
    const struct
    {
        const char16_t *field;
        const char *typed;
        const char *stored;
    } script[] = {
        {u"CDFISCAL", "1", "1"},     {u"CDSITUTRIB", "00", "00"},     {u"IDCSTINTEREST", "e", "E"},
        {u"IDCSTINTERNA", "n", "N"}, {u"VRALIQUOTA", "18", "18"},     {u"IDMODBCNFE", "0", "0"},
        {u"IDMODBCSTNFE", "6", "6"}, {u"IDMOTIDESSTNFE", "16", "16"},
    };
    for (const auto &step : script) {
        SCOPED_TRACE(QString::fromUtf16(step.field).toStdString());
        ASSERT_TRUE(tabTo(step.field)) << grid->selectedField().toStdString();
        type(step.typed);
    }
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    EXPECT_EQ(set->state(), u"browse"_s) << lastError().toStdString();
    EXPECT_TRUE(lastError().isEmpty()) << lastError().toStdString();
    EXPECT_EQ(set->recordCount(), before + 1);
    for (const auto &step : script)
        EXPECT_EQ(set->fieldByName(step.field)->asString(), QString::fromLatin1(step.stored))
            << QString::fromUtf16(step.field).toStdString();
    // The starting values the keys left alone.
    EXPECT_EQ(set->fieldByName(u"IDTIPODESTFISC")->asString(), u"E"_s);
    EXPECT_EQ(set->fieldByName(u"CDMENSAGEM")->asString(), u"N"_s);
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

TEST_F(KeyboardRecordTest, TheExemptionTimerIsOneNamedComponentIdleAtStart)
{
    const auto timers = form->findChildren<QTimer *>(u"timBuscaMotivoDesonera"_s);
    ASSERT_EQ(timers.size(), 1);
    EXPECT_FALSE(timers.first()->isActive());
    EXPECT_EQ(timers.first()->interval(), 1000);
    // The three grids share it: a first digit in one waits, whichever grid it was.
    press(Qt::Key_Insert);
    ASSERT_TRUE(tabTo(u"IDMOTIDESSTNFE"));
    type("1");
    EXPECT_TRUE(timers.first()->isActive());
}

TEST_F(KeyboardRecordTest, PageKeysLeaveOnlyForEnabledPages)
{
    form->pgcImposto->setPageEnabled(form->tshImpostoProduto, false);
    press(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(form->pgcImposto->activePage(), form->tshImpostoPadrao);
    EXPECT_EQ(set->state(), u"browse"_s);
    form->pgcImposto->setPageEnabled(form->tshImpostoProduto, true);
    press(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(form->pgcImposto->activePage(), form->tshImpostoProduto);
    // From the product grid, Ctrl+Left goes to "Por NCM".
    form->dbgImpostoProduto->setFocus();
    settle();
    press(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(form->pgcImposto->activePage(), form->tshNCM);
}

// The lookups of the default grid on the suite's database and on the server, by double click
// on a stored record, which goes into edit with the chosen row's values.
TEST_F(KeyboardRecordTest, LookupsWriteTheChosenRowOfTheirLists)
{
    ASSERT_FALSE(set->isEmpty());
    const struct
    {
        const char16_t *field;
        const char *title;
        const char16_t *name;       // the field written beside the code
        const char *originCountry;  // set before the lookup: the states of that country
    } cases[] = {
        {u"CDSITUTRIB", "Código da Situação Tributária", u"DSSITUTRIB", nullptr},
        {u"CDPAISORIG", "País", u"NMPAISORIG", nullptr},
        {u"SGESTAORIG", "Estado", nullptr, "1058"},
        {u"CDPAISDEST", "País", u"NMPAISDEST", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString());
        interaction.clear();
        interaction.chooseRow(0);
        if (c.originCountry) {
            set->fieldByName(u"CDPAISORIG")->setValue(QString::fromLatin1(c.originCountry));
        }
        const int column = grid->columnIndex(QString::fromUtf16(c.field));
        ASSERT_GE(column, 0);
        ASSERT_FALSE(grid->isColumnHidden(column));
        const QModelIndex index = grid->model()->index(set->currentIndex(), column);
        grid->scrollTo(index);
        const QPoint at = grid->visualRect(index).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        const auto picks = interaction.entries(testsupport::ScriptedInteraction::Kind::Pick);
        ASSERT_EQ(picks.size(), 1);
        EXPECT_EQ(picks.first().text, QString::fromUtf8(c.title));
        EXPECT_EQ(set->state(), u"edit"_s);
        EXPECT_FALSE(set->fieldByName(c.field)->asString().isEmpty());
        if (c.name) {
            EXPECT_FALSE(set->fieldByName(c.name)->asString().trimmed().isEmpty());
        }
        EXPECT_EQ(interaction.busyDepth(), 0);
    }
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}
