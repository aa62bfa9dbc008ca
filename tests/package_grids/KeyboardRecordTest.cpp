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
    // On the NCM grid's key column outside an insertion, even the page keys are swallowed.
    form->dbgNCM->setFocus();
    settle();
    ASSERT_EQ(form->dbgNCM->selectedField(), u"CDCLASFISC"_s);
    press(Qt::Key_PageUp, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->dbgNCM);
    // From the default grid, Shift+Right leaves for the CFOP page, Alt+PageUp for the rules.
    form->pages().showIfEnabled(form->pgcImposto, form->tshImpostoPadrao);
    grid->setFocus();
    settle();
    press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(form->pgcDadosFiscais->activePage(), form->tshCFOP);
    form->pages().showIfEnabled(form->pgcDadosFiscais, form->tshImpostoPrincipal);
    grid->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), grid);
    press(Qt::Key_PageUp, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->dbgPadrao);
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

// A new NCM or product record takes its key from the list by the key column's button: the
// NCM table comes from the server the first time, the products from the suite's database.
TEST_F(KeyboardRecordTest, TheKeyOfANewScopedRecordIsPickedByItsButton)
{
    const struct
    {
        QWidget *page;
        frame::DbGrid *grid;
        const char16_t *key;
        const char *title;
        std::initializer_list<const char16_t *> written;
    } cases[] = {
        {form->tshNCM,
         form->dbgNCM,
         u"CDCLASFISC",
         "Classificação Fiscal (NCM)",
         {u"CDCLASFISC", u"DSCLASFISC"}},
        {form->tshImpostoProduto,
         form->dbgImpostoProduto,
         u"CDARVPROD",
         "Produto",
         {u"CDARVPROD", u"NMPRODUTO", u"CDPRODUTO"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.key).toStdString());
        form->pages().showIfEnabled(form->pgcImposto, c.page);
        ASSERT_EQ(form->pgcImposto->activePage(), c.page);
        c.grid->setFocus();
        settle();
        // The key column takes no Insert outside an insertion: the toolbar's.
        form->sbtIncluirClick();
        frame::RecordSet *records = c.grid->recordSet();
        ASSERT_EQ(records->state(), u"insert"_s);
        ASSERT_EQ(c.grid->selectedField(), QString::fromUtf16(c.key));
        EXPECT_EQ(c.grid->column(QString::fromUtf16(c.key))->buttonStyle,
                  frame::GridColumn::ButtonStyle::Ellipsis);
        interaction.clear();
        interaction.chooseRow(0);
        ASSERT_TRUE(frame::guarded(u"button"_s, [&] { c.grid->OnEditButtonClick(); }));
        const auto picks = interaction.entries(testsupport::ScriptedInteraction::Kind::Pick);
        ASSERT_EQ(picks.size(), 1);
        EXPECT_EQ(picks.first().text, QString::fromUtf8(c.title));
        for (const char16_t *field : c.written)
            EXPECT_FALSE(records->fieldByName(field)->asString().isEmpty())
                << QString::fromUtf16(field).toStdString();
        EXPECT_EQ(interaction.busyDepth(), 0);
        records->cancel();
    }
    EXPECT_FALSE(form->cdsClasFisc->isEmpty());
}
