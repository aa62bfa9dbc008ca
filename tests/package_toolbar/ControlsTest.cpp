/*
 * Checks which pages, actions, buttons and navigator targets the main screen leaves enabled as the
 * focus, the page and the record state change. The tests are mostly tables: each case moves the
 * screen into a state through the user's moves, compares what is enabled with the expected value,
 * and cancels open records before the next case. The fixture turns the screen's state into plain
 * values (lists of page names, a string of flags) so that one comparison covers the whole set.
 * Edits stay in the client's record sets and are cancelled, not confirmed.
 */
#include "ToolbarScreen.h"

#include "frame/widgets/DbNavigator.h"
#include "frame/widgets/DbText.h"

#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using State = frame::RecordSet::State;

namespace {

class ControlsTest : public ToolbarScreenTest
{
protected:
    struct Page
    {
        frame::PageControl *control;
        QWidget *page;
        QAction *menuItem;
    };

    // Built from the form on each call, so the form must be alive. The pages of the outer control
    // come first, then those of the two inner ones, and the name lists below inherit this order.
    std::vector<Page> pages() const
    {
        TfrmParamFiscCent *f = form;
        return {
            {f->pgcDadosFiscais, f->tshImpostoPrincipal, f->mnuImpostoPrincipal->menuAction()},
            {f->pgcDadosFiscais, f->tshCFOP, f->mnuCFOP->menuAction()},
            {f->pgcDadosFiscais, f->tshGrupoFiscal, f->mnuGrupoFiscal},
            {f->pgcDadosFiscais, f->tshMensagem, f->mnuMensagem},
            {f->pgcImposto, f->tshImposto, f->mnuImposto},
            {f->pgcImposto, f->tshImpostoPadrao, f->mnuPadrao},
            {f->pgcImposto, f->tshNCM, f->mnuImpostoNCM},
            {f->pgcImposto, f->tshImpostoProduto, f->mnuProduto},
            {f->pgcCFOP, f->tshPadraoCFOP, f->mnuPadraoCFOP},
            {f->pgcCFOP, f->tshNCMCFOP, f->mnuNCMCFOP},
            {f->pgcCFOP, f->tshProdutoCFOP, f->mnuProdutoCFOP},
        };
    }

    // The pages the user can still reach, each checked against its menu item.
    QStringList enabledPages() const
    {
        QStringList names;
        for (const Page &p : pages()) {
            const bool enabled = p.control->isPageEnabled(p.page);
            // A mismatch is recorded without stopping, so the caller still gets the full list to
            // compare.
            EXPECT_EQ(p.menuItem->isEnabled(), enabled) << p.page->objectName().toStdString();
            if (enabled)
                names << p.page->objectName();
        }
        return names;
    }

    QStringList allPages() const
    {
        QStringList names;
        for (const Page &p : pages())
            names << p.page->objectName();
        return names;
    }

    // The standard actions in a fixed order, as "1" (enabled) and "0".
    QString standardActions() const
    {
        // One character per action in list order: "11011000" means insert, edit, find and refresh
        // are on, while delete, confirm, cancel and the NCM operation are off.
        QString flags;
        for (const QAction *item : {form->mnuIncluir, form->mnuAlterar, form->mnuExcluir,
                                    form->mnuProcurar, form->mnuVerificar, form->mnuConfirmar,
                                    form->mnuCancelar, form->mnuOperacaoNCM->menuAction()})
            flags += item->isEnabled() ? u'1' : u'0';
        return flags;
    }

    // The screen with `grid`'s list shown and focused, as the user gets there.
    void goTo(QWidget *outer, frame::PageControl *inner, QWidget *sub, frame::DbGrid *grid)
    {
        // The outer page goes first because the inner control belongs to it. Pages without an
        // inner control pass null for `inner` and `sub`, and the focus comes last, once the grid's
        // page is the current one.
        show(form->pgcDadosFiscais, outer);
        if (inner)
            show(inner, sub);
        focus(grid);
    }

    void cancelAll()
    {
        // Walks every record set of the form, so a case need not say which one it opened. Sets
        // that are only browsing are left alone.
        for (frame::RecordSet *set : form->findChildren<frame::RecordSet *>())
            if (set->dsState() == State::Edit || set->dsState() == State::Insert)
                set->cancel();
    }
};

}  // namespace

TEST_F(ControlsTest, EditingAListLeavesOnlyItsOwnPagesReachable)
{
    TfrmParamFiscCent *f = form;
    struct Case
    {
        const char *name;
        std::function<void()> edit;
        // The comparison is sensitive to order, so names must stand in the order of pages(): the
        // outer page before the inner one.
        QStringList enabled;
    };
    // Editing the rule itself closes every page, hence the empty list. Editing a lower list keeps
    // its own outer page and, where there is one, its inner page.
    const Case cases[] = {
        {"rule in edit",
         [&] {
             focus(f->dbgPadrao);
             press(f->mnuAlterar);
         },
         {}},
        {"default tax detail in edit",
         [&] {
             goTo(f->tshImpostoPrincipal, f->pgcImposto, f->tshImpostoPadrao, f->dbgImpostoPadrao);
             press(f->mnuAlterar);
         },
         {u"tshImpostoPrincipal"_s, u"tshImpostoPadrao"_s}},
        {"tax in edit",
         [&] {
             goTo(f->tshImpostoPrincipal, f->pgcImposto, f->tshImposto, f->dbgImposto);
             press(f->mnuAlterar);
         },
         {u"tshImpostoPrincipal"_s, u"tshImposto"_s}},
        {"NCM CFOP in edit",
         [&] {
             goTo(f->tshCFOP, f->pgcCFOP, f->tshNCMCFOP, f->dbgNCMCFOP);
             press(f->mnuAlterar);
         },
         {u"tshCFOP"_s, u"tshNCMCFOP"_s}},
        {"fiscal group inserted",
         [&] {
             locateRule("0000000002");  // only a rule that uses fiscal groups takes one
             goTo(f->tshGrupoFiscal, nullptr, nullptr, f->dbgGrupoFiscal);
             press(f->mnuIncluir);
         },
         {u"tshGrupoFiscal"_s}},
        {"rule message in edit",
         [&] {
             goTo(f->tshMensagem, nullptr, nullptr, f->dbgMensagem);
             press(f->mnuAlterar);
         },
         {u"tshMensagem"_s}},
    };
    locateRule("0000000001");  // has lists on every page but the groups
    // The starting point must be fully enabled, or a page missing later could not be put down to
    // the edit.
    ASSERT_EQ(enabledPages(), allPages());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in each round, since the fiscal group case leaves another rule current.
        locateRule("0000000001");
        c.edit();
        EXPECT_EQ(enabledPages(), c.enabled);
        cancelAll();
        // Cancelling must give every page back. After the fiscal group case this is checked on
        // rule 0000000002, which that case moved to.
        EXPECT_EQ(enabledPages(), allPages());
    }
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

TEST_F(ControlsTest, ButtonsFollowTheListInFocus)
{
    TfrmParamFiscCent *f = form;
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        // insert, edit, delete, find, refresh, confirm, cancel, "Operação por NCM"
        const char16_t *actions;
    };
    // The patterns to keep: a record in edit or insert leaves only confirm and cancel
    // ("00000110"), an empty list leaves only insert ("10000000"), and the rule and tax rows that
    // have records below them do not offer delete ("11011000"). The last flag is on for the NCM
    // and product lists shown here, but not for the default CFOP list.
    const Case cases[] = {
        {"rule with taxes", [&] { focus(f->dbgPadrao); }, u"11011000"},
        {"rule in edit",
         [&] {
             focus(f->dbgPadrao);
             press(f->mnuAlterar);
         },
         u"00000110"},
        {"groups page without groups",
         [&] { goTo(f->tshGrupoFiscal, nullptr, nullptr, f->dbgGrupoFiscal); }, u"10000000"},
        {"group being inserted",
         [&] {
             locateRule("0000000002");  // only a rule that uses fiscal groups takes one
             goTo(f->tshGrupoFiscal, nullptr, nullptr, f->dbgGrupoFiscal);
             press(f->mnuIncluir);
         },
         u"00000110"},
        {"NCM CFOP", [&] { goTo(f->tshCFOP, f->pgcCFOP, f->tshNCMCFOP, f->dbgNCMCFOP); },
         u"11111001"},
        {"default CFOP", [&] { goTo(f->tshCFOP, f->pgcCFOP, f->tshPadraoCFOP, f->dbgPadraoCFOP); },
         u"11111000"},
        {"tax with detail records",
         [&] { goTo(f->tshImpostoPrincipal, f->pgcImposto, f->tshImposto, f->dbgImposto); },
         u"11011000"},
        {"product tax details",
         [&] {
             goTo(f->tshImpostoPrincipal, f->pgcImposto, f->tshImpostoProduto,
                  f->dbgImpostoProduto);
         },
         u"11111001"},
        {"default tax detail in edit",
         [&] {
             goTo(f->tshImpostoPrincipal, f->pgcImposto, f->tshImpostoPadrao, f->dbgImpostoPadrao);
             press(f->mnuAlterar);
         },
         u"00000110"},
    };
    locateRule("0000000001");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        locateRule("0000000001");
        c.arrange();
        EXPECT_EQ(standardActions(), QString::fromUtf16(c.actions));
        // Screen buttons show what their menu items allow.
        EXPECT_EQ(f->sbtIncluir->isEnabled(), f->mnuIncluir->isEnabled());
        // This button must agree with the last flag of the string.
        EXPECT_EQ(f->btnReplicarNCM->isEnabled(), f->mnuOperacaoNCM->menuAction()->isEnabled());
        // A record left open would carry its disabled actions into the next case.
        cancelAll();
    }
    // Checked after the last cancel, so it is off here with no record being written.
    EXPECT_FALSE(f->mnuImprimir->isEnabled());
}

TEST_F(ControlsTest, RuleItemsFollowTheRuleAndItsState)
{
    TfrmParamFiscCent *f = form;
    struct Case
    {
        const char *rule;
        bool active;
    };
    focus(f->dbgPadrao);
    for (const Case c : {Case{"0000000001", true}, Case{"0000000002", false}}) {
        SCOPED_TRACE(c.rule);
        locateRule(c.rule);
        focus(f->dbgImposto);  // leaving and entering the rule grid recomputes the buttons
        focus(f->dbgPadrao);
        // Confirms the demo data behind the table, so a changed rule fails here and not as a wrong
        // button state.
        ASSERT_EQ(f->cdsRegra->fieldText(u"IDATIVREGRAFISC"_s) == u"S"_s, c.active);
        EXPECT_EQ(f->mnuAtivarRegra->isEnabled(), !c.active);
        EXPECT_EQ(f->btnAtivaRegra->isEnabled(), !c.active);
        // These items do not depend on whether the rule is active, so both rounds expect them on.
        for (QAction *item : {f->mnuConsultaRegra, f->mnuVinculoFiscal, f->mnuCadAuto,
                              f->mnuAgrupImpostos, f->mnuParamGrupoFiscal})
            EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    }
    // The loop ends on the inactive rule with the focus on the rule grid, where activation was
    // just seen enabled. Finding it off below is therefore the effect of the edit.
    press(f->mnuAlterar);
    for (QAction *item : {f->mnuAgrupImpostos, f->mnuParamGrupoFiscal,
                          f->mnuCadastrosFiscais->menuAction(), f->mnuAtivarRegra})
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_FALSE(f->btnGrupoImposto->isEnabled());
}

TEST_F(ControlsTest, NavigatorAndTaxLabelsFollowThePage)
{
    TfrmParamFiscCent *f = form;
    struct Case
    {
        QWidget *page;
        frame::DataSource *navigated;
        bool labels;
    };
    // The tax page comes twice so that the way back from a page without labels is checked too, not
    // only the first switch.
    const Case cases[] = {
        {f->tshGrupoFiscal, f->dtsPadrao, false},
        {f->tshImpostoPrincipal, f->dtsImposto, true},
        {f->tshCFOP, f->dtsPadrao, false},
        {f->tshImpostoPrincipal, f->dtsImposto, true},
    };
    // The focus starts away from the rule grid, because focusing that grid ties the navigator to
    // the rules even with the tax page shown, as the end of the test checks.
    focus(f->dbgImposto);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page->objectName().toStdString());
        show(f->pgcDadosFiscais, c.page);
        EXPECT_EQ(f->dbnPadrao->dataSource(), c.navigated);
        EXPECT_TRUE(f->dbnPadrao->isEnabled());
        // isHidden() reads the label's own flag, so the result does not depend on whether its
        // parents are on the screen.
        EXPECT_EQ(!f->dbtCdImposto->isHidden(), c.labels);
        EXPECT_EQ(!f->dbtImposto->isHidden(), c.labels);
    }
    // Editing a tax detail holds the navigator: moving would leave the record.
    show(f->pgcImposto, f->tshImpostoPadrao);
    focus(f->dbgImpostoPadrao);
    press(f->mnuAlterar);
    EXPECT_FALSE(f->dbnPadrao->isEnabled());
    // With the focus back on the rules it moves the rules again.
    cancelAll();
    focus(f->dbgPadrao);
    EXPECT_EQ(f->dbnPadrao->dataSource(), f->dtsPadrao);
    EXPECT_TRUE(f->dbtCdImposto->isHidden());
}

// While a tax detail of any level is being written, the navigator cannot move to another
// tax: the move would drop the record and what was typed into it.
TEST_F(ControlsTest, NavigatorHoldsWhileATaxDetailOfAnyLevelIsWritten)
{
    TfrmParamFiscCent *f = form;
    struct Case
    {
        QWidget *page;
        frame::DbGrid *grid;
        QAction *action;
        State state;
    };
    // Each of the three detail levels is tried once in edit and once in insert, because both
    // states hold unsaved input.
    const Case cases[] = {
        {f->tshImpostoPadrao, f->dbgImpostoPadrao, f->mnuAlterar, State::Edit},
        {f->tshNCM, f->dbgNCM, f->mnuAlterar, State::Edit},
        {f->tshImpostoProduto, f->dbgImpostoProduto, f->mnuAlterar, State::Edit},
        {f->tshImpostoPadrao, f->dbgImpostoPadrao, f->mnuIncluir, State::Insert},
        {f->tshNCM, f->dbgNCM, f->mnuIncluir, State::Insert},
        {f->tshImpostoProduto, f->dbgImpostoProduto, f->mnuIncluir, State::Insert},
    };
    locateRule("0000000001");  // tax 01 has records at every level, and other taxes follow
    auto *next = child<QToolButton>(f->dbnPadrao, "nbNext");
    ASSERT_TRUE(next);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page->objectName().toStdString() +
                     (c.state == State::Edit ? " edit" : " insert"));
        // Each case starts on the first tax, which the check for record number 1 below relies on.
        f->cdsImposto->first();
        const QString tax = f->cdsImposto->fieldText(u"CDIMPOSTO"_s);
        goTo(f->tshImpostoPrincipal, f->pgcImposto, c.page, c.grid);
        frame::RecordSet *details = c.grid->recordSet();
        // Without a record there would be nothing to edit.
        ASSERT_GT(details->recordCount(), 0);
        ASSERT_EQ(f->dbnPadrao->dataSource(), f->dtsImposto);
        // The navigator must be on before the action, or finding it off afterwards would prove
        // nothing.
        ASSERT_TRUE(f->dbnPadrao->isEnabled());
        press(c.action);
        ASSERT_EQ(details->dsState(), c.state);
        // Serves as the typed value that has to survive the click.
        details->fieldByName(u"VRALIQUOTA")->setAsFloat(12.5);
        EXPECT_FALSE(f->dbnPadrao->isEnabled());
        // Clicks the button itself with the mouse, so the disabled state is tested against a real
        // event and not just read.
        QTest::mouseClick(next, Qt::LeftButton);
        // Four checks together show that nothing moved: the tax's position and code, the detail's
        // state, and the value typed into it.
        EXPECT_EQ(f->cdsImposto->recNo(), 1);
        EXPECT_EQ(f->cdsImposto->fieldText(u"CDIMPOSTO"_s), tax);
        EXPECT_EQ(details->dsState(), c.state);
        EXPECT_DOUBLE_EQ(details->fieldByName(u"VRALIQUOTA")->asFloat(), 12.5);
        cancelAll();
        EXPECT_TRUE(f->dbnPadrao->isEnabled());
    }
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}
