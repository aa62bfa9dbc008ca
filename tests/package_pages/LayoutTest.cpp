/*
 * Checks how the main screen is built and wired once it has been opened: pages and captions, the
 * grid on each page, columns against record set fields, buttons against menu actions, and the
 * screens that menu items open. Each test opens its own screen through openMainScreen and stops if
 * that gives null. The detail grids are checked twice, first by the rules common to the level
 * tables of taxdetail and cfop, then by the counts and fields that set single levels apart.
 */
#include "MainScreenSupport.h"
#include "PackageFixture.h"

#include "bindings/TfrmVinculoFiscalRegra.h"
#include "cfop/CfopLevels.h"
#include "frame/core/Pictures.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/PageControl.h"
#include "rules/TfrmParamFiscCent.h"
#include "taxdetail/TaxDetailLevels.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Keeps the set's own field order, so comparing two results compares the order of the fields as
// well as their names.
QStringList fieldNames(const frame::RecordSet &set)
{
    QStringList names;
    for (const frame::Field *field : set.fields())
        names << field->fieldName();
    return names;
}

// Captions come by page index, so comparing them with a list also fixes the order of the pages.
QStringList pageCaptions(const frame::PageControl &pages)
{
    QStringList captions;
    for (int i = 0; i < pages.count(); ++i)
        captions << pages.tabText(i);
    return captions;
}

// What every detail grid must hold, whatever its level: each column shows a field its
// record set has, the comparison copy has the same fields, and the level's key fields
// were marked by the first activation.
void checkDetailGrid(TfrmParamFiscCent *form, const char *gridName, const char *setName,
                     const char *auxName, std::span<const char16_t *const> keys)
{
    SCOPED_TRACE(gridName);
    auto *grid = child<frame::DbGrid>(form, gridName);
    auto *set = form->findChild<frame::RecordSet *>(QString::fromLatin1(setName));
    auto *aux = form->findChild<frame::RecordSet *>(QString::fromLatin1(auxName));
    // The lines below dereference all three pointers. A failure here returns from this helper
    // only, so the caller's loop still goes on to the next level.
    ASSERT_TRUE(grid && set && aux);
    EXPECT_EQ(grid->recordSet(), set);
    EXPECT_EQ(fieldNames(*aux), fieldNames(*set));
    for (const frame::GridColumn &column : grid->columns()) {
        // field gives null for a name the set lacks, which the checks on the single levels rely on
        // too, so a column without a field is reported by its name.
        EXPECT_NE(set->field(column.fieldName), nullptr) << column.fieldName.toStdString();
        if (column.hasDropDown()) {
            EXPECT_FALSE(column.pickList.isEmpty()) << column.fieldName.toStdString();
        }
    }
    for (const char16_t *key : keys)
        EXPECT_TRUE(set->fieldByName(key)->isKeyField()) << QString::fromUtf16(key).toStdString();
    // Holds for each level of both tables, so a column added to a grid has to go before the
    // message column.
    EXPECT_EQ(grid->columns().last().fieldName, u"CDMENSAGEM");
    EXPECT_TRUE(grid->columns().last().hasEllipsis());
}

}  // namespace

TEST_F(PackageTest, LowerAreaHoldsTheFourPagesWithTheirSubPages)
{
    TfrmParamFiscCent *form = openMainScreen(interaction);
    ASSERT_TRUE(form);
    EXPECT_EQ(pageCaptions(*form->pgcDadosFiscais),
              (QStringList{u"Imposto"_s, u"Código Fiscal de Operação (CFOP)"_s, u"Grupo Fiscal"_s,
                           u"Mensagens"_s}));
    EXPECT_EQ(pageCaptions(*form->pgcImposto),
              (QStringList{u"Imposto"_s, u"Padrão"_s, u"Por NCM"_s, u"Por Produto"_s}));
    // This control has no list page of its own: its three captions equal the last three of the tax
    // control.
    EXPECT_EQ(pageCaptions(*form->pgcCFOP),
              (QStringList{u"Padrão"_s, u"Por NCM"_s, u"Por Produto"_s}));
    // The first activation shows the tax list and the default CFOP tab.
    EXPECT_EQ(form->pgcDadosFiscais->activePage(), form->tshImpostoPrincipal);
    EXPECT_EQ(form->pgcImposto->activePage(), form->tshImposto);
    EXPECT_EQ(form->pgcCFOP->activePage(), form->tshPadraoCFOP);

    // Each grid lies on its page.
    const std::pair<const char *, QWidget *> grids[] = {
        {"dbgImposto", form->tshImposto},
        {"dbgImpostoPadrao", form->tshImpostoPadrao},
        {"dbgNCM", form->tshNCM},
        {"dbgImpostoProduto", form->tshImpostoProduto},
        {"dbgPadraoCFOP", form->tshPadraoCFOP},
        {"dbgNCMCFOP", form->tshNCMCFOP},
        {"dbgCFOP", form->tshProdutoCFOP},
        {"dbgGrupoFiscal", form->tshGrupoFiscal},
        {"dbgMensagem", form->tshMensagem},
    };
    // The grids are found by object name, so renaming one in the layout breaks this list even if
    // the member keeps its name.
    for (const auto &[name, page] : grids) {
        auto *grid = child<frame::DbGrid>(form, name);
        ASSERT_TRUE(grid);
        // isAncestorOf accepts a grid at any depth, so one placed in a panel on the page passes
        // too.
        EXPECT_TRUE(page->isAncestorOf(grid)) << name;
    }
    EXPECT_TRUE(form->tshPadrao->isAncestorOf(form->pgcDadosFiscais));
    EXPECT_EQ(form->dbgMensagem->recordSet(), form->cdsMensagemRegra);
    EXPECT_EQ(form->dbgGrupoFiscal->recordSet(), form->cdsGrupoFiscal);
}

TEST_F(PackageTest, DetailGridsShowTheFieldsOfTheirLevel)
{
    TfrmParamFiscCent *form = openMainScreen(interaction);
    ASSERT_TRUE(form);
    // The names come from the level table itself, so a level added there is checked here without a
    // new line.
    for (const taxdetail::LevelDesc &level : taxdetail::levels())
        checkDetailGrid(form, level.grid, level.recordSet, level.aux, level.keyFields);
    for (const taxdetail::LevelDesc &level : cfop::levels())
        checkDetailGrid(form, level.grid, level.recordSet, level.aux, level.keyFields);

    // What sets the levels apart.
    struct Case
    {
        frame::RecordSet *set;
        const char16_t *first;  // first column of its grid
        int columns;
        // Whether the set has the fields CDCLASFISC, CDPRODUTO and VRRANGINI, in that order.
        bool hasNcm, hasProduct, hasQuantityRange;
    };
    // Runs parallel to cases: the loop pairs the two arrays by position, so index 1 must be the
    // NCM level in both, and a fourth level would also need the loop's bound changed.
    const frame::DbGrid *grids[] = {form->dbgImpostoPadrao, form->dbgNCM, form->dbgImpostoProduto};
    const Case cases[] = {
        {form->cdsImpostoPadrao, u"CDFISCAL", 51, false, false, false},
        {form->cdsImpostoNCM, u"CDCLASFISC", 56, true, false, true},
        {form->cdsImpostoProduto, u"CDARVPROD", 53, false, true, false},
    };
    for (int i = 0; i < 3; ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.set->objectName().toStdString());
        EXPECT_EQ(grids[i]->columns().first().fieldName, QString::fromUtf16(c.first));
        // An exact count, so adding or removing a column at a level means changing its number
        // above, for example 56 for the NCM grid.
        EXPECT_EQ(grids[i]->columns().size(), c.columns);
        EXPECT_EQ(c.set->field(u"CDCLASFISC") != nullptr, c.hasNcm);
        EXPECT_EQ(c.set->field(u"CDPRODUTO") != nullptr, c.hasProduct);
        EXPECT_EQ(c.set->field(u"VRRANGINI") != nullptr, c.hasQuantityRange);
        // Only the NCM level keeps the destination municipality to digits.
        EXPECT_EQ(c.set->fieldByName(u"CDMUNIDEST")->editMask().isEmpty(), !c.hasNcm);
    }
    // The product set carries CDPRODUTO without showing it; the grid's first column is CDARVPROD
    // instead.
    EXPECT_FALSE(form->cdsImpostoProduto->fieldByName(u"CDPRODUTO")->isVisible());
    // The masks are compared with what DBPict returns, so these two checks fix its argument, 7 or
    // 0, and not the text of the mask.
    EXPECT_EQ(form->cdsImpostoNCM->fieldByName(u"CDCLASFISC")->editMask(), frame::DBPict(7));
    EXPECT_EQ(form->cdsCFOP->fieldByName(u"CDARVPROD")->editMask(), frame::DBPict(0));
    EXPECT_EQ(form->dbgCFOP->column(u"NMPRODUTO")->width, 166);
    EXPECT_EQ(form->dbgImpostoPadrao->column(u"IDMOTIDESSTNFE")->pickList.size(), 12);
    // Only the product CFOP grid keeps a new row nobody touched when the focus leaves it.
    for (const frame::DbGrid *grid : {form->dbgImpostoPadrao, form->dbgNCM, form->dbgImpostoProduto,
                                      form->dbgPadraoCFOP, form->dbgNCMCFOP, form->dbgCFOP})
        EXPECT_EQ(grid->cancelsUntouchedRowOnExit(), grid != form->dbgCFOP)
            << grid->objectName().toStdString();
}

TEST_F(PackageTest, ScreenButtonsShareTheActionOfTheirMenuItems)
{
    TfrmParamFiscCent *form = openMainScreen(interaction);
    ASSERT_TRUE(form);
    struct Case
    {
        QToolButton *button;
        const char16_t *hint;
        // Null for the one button that has a pop-up menu instead of a single action; the loop then
        // checks the menu.
        QAction *item;
    };
    // mnuOperacaoNCM is a submenu and not an item, so its button is compared with the action that
    // stands for the menu.
    const Case cases[] = {
        {form->sbtFiltro, u"Filtrar", form->mnuFiltro},
        {form->btnCadAuto, u"Cadastramento Automático", form->mnuCadAuto},
        {form->btnReplicarNCM, u"Operação por NCM", form->mnuOperacaoNCM->menuAction()},
        {form->btnAtivaRegra, u"Ativar Regra", form->mnuAtivarRegra},
        {form->btnVinculoFiscal, u"Vínculo Fiscal", form->mnuVinculoFiscal},
        {form->btnGrupoImposto, u"Agrupamento de Impostos", form->mnuAgrupImpostos},
        {form->btnParamGrupoFiscal, u"Parâmetros de Grupo Fiscal", form->mnuParamGrupoFiscal},
        {form->btnCadFiscal, u"Cadastros Fiscais", nullptr},
        {form->sbtConsulta, u"Consulta Regra Fiscal", form->mnuConsultaRegra},
        {form->btnPreviaRegraFiscal, u"Prévia da Regra Fiscal", form->mnuPreviaRegraFiscal},
    };
    for (const Case &c : cases) {
        const QString hint = QString::fromUtf16(c.hint);
        SCOPED_TRACE(hint.toStdString());
        ASSERT_TRUE(c.button);
        // Only the start is compared, so a tooltip may carry more text after the hint.
        EXPECT_TRUE(c.button->toolTip().startsWith(hint)) << c.button->toolTip().toStdString();
        // A tool button takes its text, icon and enabled state from its default action, so the
        // same pointer on both sides means that button and menu item cannot drift apart.
        if (c.item)
            EXPECT_EQ(c.button->defaultAction(), c.item);
        else
            EXPECT_NE(c.button->menu(), nullptr);  // the registries' pop-up
    }
    EXPECT_FALSE(form->btnPreviaRegraFiscal->isEnabled());
    EXPECT_EQ(form->mnuFiltro->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    // actions() counts separators as well as items, so one added to either menu changes the
    // number. The menu and the button's pop-up must both hold five.
    EXPECT_EQ(form->mnuCadastrosFiscais->actions().size(), 5);
    EXPECT_EQ(form->btnCadFiscal->menu()->actions().size(), 5);
}

TEST_F(PackageTest, FilterButtonOpensTheFilterAgain)
{
    TfrmParamFiscCent *form = openMainScreen(interaction);
    ASSERT_TRUE(form);
    // The filter of the first activation is already in the record, so the click below has to bring
    // the count from 1 to 2.
    ASSERT_EQ(interaction.entries(testsupport::ScriptedInteraction::Kind::Modal).size(), 1);
    // Queued before the click, because the dialog is expected to have run by the time the next
    // line counts.
    interaction.answerModal(0);  // closed without confirming
    form->sbtFiltro->click();
    EXPECT_EQ(interaction.entries(testsupport::ScriptedInteraction::Kind::Modal).size(), 2);
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

TEST_F(PackageTest, ScreenMenuItemsOpenTheirScreens)
{
    TfrmParamFiscCent *form = openMainScreen(interaction);
    ASSERT_TRUE(form);
    // The rule the list stands on, which the binding screen must show when it opens.
    const QString rule = form->cdsRegra->fieldText(u"CDREGRAFISC"_s);
    struct Case
    {
        QAction *item;
        const char *screen;
    };
    const Case cases[] = {
        {form->mnuVinculoFiscal, "frmVinculoFiscalRegra"},
        {form->mnuConsultaRegra, "frmVerificaRegraFiscal"},
        {form->mnuCadAuto, "frmCadAutoRegraFiscal"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen);
        // Declared inside the loop, so an item that opens nothing leaves it empty and fails
        // instead of passing on the name from the case before.
        QString opened;
        QString shownRule;
        // Copies the name and the rule text out while the opened screen is at hand, since it may
        // be gone once trigger() returns.
        interaction.answerModal([&](QWidget *screen) {
            opened = screen->objectName();
            // The cast gives null for the other two screens, so shownRule stays empty there and is
            // compared only for the binding screen.
            if (auto *binding = qobject_cast<TfrmVinculoFiscalRegra *>(screen))
                shownRule = binding->edtRegra->text();
            return 0;
        });
        c.item->trigger();
        EXPECT_EQ(opened, QString::fromLatin1(c.screen));
        if (c.item == form->mnuVinculoFiscal) {
            EXPECT_EQ(shownRule, rule);  // the binding screen opens on the current rule
        }
    }
    // An answer left over would mean that an item never asked for its screen.
    EXPECT_EQ(interaction.pendingAnswers(), 0);
}

TEST_F(PackageTest, GroupColumnOffersItsLookupOnlyWhileARuleIsInserted)
{
    TfrmParamFiscCent *form = openMainScreen(interaction);
    ASSERT_TRUE(form);
    // Looks at the column anew on each call, because its button comes and goes with the state of
    // the rule list.
    const auto ellipsis = [form] {
        return form->dbgPadrao->column(u"CDGRUPIMPOSTO")->hasEllipsis();
    };
    EXPECT_FALSE(ellipsis());
    form->cdsRegra->append();
    EXPECT_TRUE(ellipsis());
    form->cdsRegra->cancel();
    EXPECT_FALSE(ellipsis());
    // Changing an existing rule must not bring the button back, so the column has to tell an edit
    // from an insertion and not just from browsing.
    form->cdsRegra->edit();
    EXPECT_FALSE(ellipsis());
    form->cdsRegra->cancel();
}
