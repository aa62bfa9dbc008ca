/*
 * Turns the states of the record sets into what the screen allows at the moment. Controle_Botoes
 * works out the actions, buttons and navigator for the list in focus, while Controle_Pagina
 * decides which pages stay reachable and passes that on to the menu items that open them. Neither
 * changes a record, so what they set holds until a state, the focus or the shown page changes and
 * they run again. In both, the order matters: buttons, sub-pages and page items copy a state that
 * was set a few lines earlier.
 */
#include "rules/ParamFiscCentPageSets.h"
#include "rules/TfrmParamFiscCent.h"

#include "frame/core/RecordSet.h"
#include "frame/widgets/DbNavigator.h"
#include "frame/widgets/DbText.h"
#include "frame/widgets/PageControl.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <QList>

#include <initializer_list>
#include <utility>

// Button control and page control: what the user may do with the list in focus, and
// which pages stay reachable while a list is being edited.

using frame::RecordSet;
using paramfisccent::PageSet;

namespace {

using State = RecordSet::State;

// Not the opposite of editing(): a set that is in neither Browse, Edit nor Insert answers false to
// both.
bool browsing(const RecordSet *set)
{
    return set->dsState() == State::Browse;
}

bool editing(const RecordSet *set)
{
    return set->dsState() == State::Edit || set->dsState() == State::Insert;
}

bool ok(const RecordSet *set)
{
    // A row must exist and no edit may be open, which is what changing, deleting or searching
    // needs.
    return browsing(set) && !set->isEmpty();
}

bool anyEditing(const QList<const RecordSet *> &sets)
{
    for (const RecordSet *set : sets)
        if (editing(set))
            return true;
    return false;
}

// One row in one of the sets is enough for false; a list without sets gives true.
bool allEmpty(std::initializer_list<const RecordSet *> sets)
{
    for (const RecordSet *set : sets)
        if (!set->isEmpty())
            return false;
    return true;
}

using ItemState = std::pair<QAction *, bool>;

void apply(std::initializer_list<ItemState> items)
{
    for (const auto &[item, enabled] : items)
        item->setEnabled(enabled);
}

// A screen button follows its menu item; one that shares the item's action already does.
void follow(QToolButton *button, const QAction *item)
{
    // A tool button takes its enabled state from its default action, so a button with an action of
    // its own is switched through that action. Set on the button alone, the state would be lost at
    // the action's next change.
    QAction *own = button->defaultAction();
    if (own == item)
        return;
    if (own)
        own->setEnabled(item->isEnabled());
    else
        button->setEnabled(item->isEnabled());
}

}  // namespace

void TfrmParamFiscCent::Controle_Botoes()
{
    // Worked out before the branch because the navigator at the end needs it even when a lower
    // list has the focus.
    const bool rulesOk = ok(cdsRegra);
    const bool rulesBrowse = browsing(cdsRegra);
    bool navigatorOnTaxes = false;
    if (focusOnRules()) {
        const bool rulesEditing = editing(cdsRegra);
        // A rule that still has a row in one of these five lists cannot be deleted.
        const bool noDependants =
            allEmpty({cdsImposto, cdsCFOP, cdsPadraoCFOP, cdsGrupoFiscal, cdsMensagemRegra});
        // Anything but "S", a blank included, counts as inactive and leaves activation on offer.
        const bool active =
            cdsRegra->fieldText(QStringLiteral("IDATIVREGRAFISC")) == QLatin1String("S");
        // While a rule is being inserted, rulesBrowse and rulesOk are both false, so of these
        // items just mnuConfirmar and mnuCancelar are enabled. In an empty list at rest mnuIncluir
        // is enabled but mnuAlterar is not.
        apply({
            {mnuConfirmar, rulesEditing},
            {mnuCancelar, rulesEditing},
            {mnuIncluir, rulesBrowse},
            {mnuAlterar, rulesOk},
            {mnuProcurar, rulesOk},
            {mnuVerificar, rulesOk},
            {mnuExcluir, rulesOk && noDependants},
            {mnuImprimir, false},
            {mnuAgrupImpostos, rulesBrowse},
            {mnuCadastrosFiscais->menuAction(), rulesBrowse},
            {mnuParamGrupoFiscal, rulesBrowse},
            {mnuConsultaRegra, rulesOk},
            {mnuVinculoFiscal, rulesOk},
            {mnuCadAuto, rulesOk},
            {mnuAtivarRegra, rulesOk && !active},
            {mnuOperacaoNCM->menuAction(), false},
        });
        // These must come after apply(), whose result they copy. The other branch leaves these
        // items as they are.
        follow(btnGrupoImposto, mnuAgrupImpostos);
        follow(btnCadFiscal, mnuCadastrosFiscais->menuAction());
        follow(sbtConsulta, mnuConsultaRegra);
        follow(btnParamGrupoFiscal, mnuParamGrupoFiscal);
        follow(btnAtivaRegra, mnuAtivarRegra);
        follow(btnVinculoFiscal, mnuVinculoFiscal);
        follow(btnCadAuto, mnuCadAuto);
    } else {
        const PageSet p = paramfisccent::visiblePageSet(*this);
        // "ok" on a lower list also asks for a rule to belong to.
        const bool listOk = ok(p.set) && !cdsRegra->isEmpty();
        // A list that posts only inserts cannot be confirmed or cancelled from the Edit state, and
        // mnuAlterar stays off for it below.
        const bool posting =
            p.postsOnlyInserts ? p.set->dsState() == State::Insert : editing(p.set);
        const bool deletable =
            listOk && (!p.deleteNeedsNoDetails || allEmpty({cdsImpostoPadrao, cdsImpostoProduto}));
        // mnuIncluir asks only for Browse, not for listOk, so that the first row can be added to
        // an empty list.
        apply({
            {mnuConfirmar, posting},
            {mnuCancelar, posting},
            {mnuIncluir, browsing(p.set)},
            {mnuAlterar, !p.postsOnlyInserts && listOk},
            {mnuExcluir, deletable},
            {mnuProcurar, listOk},
            {mnuVerificar, listOk},
            {mnuOperacaoNCM->menuAction(), p.ncmOperations && listOk},
        });
        navigatorOnTaxes = pgcDadosFiscais->activePage() == tshImpostoPrincipal;
    }
    follow(btnReplicarNCM, mnuOperacaoNCM->menuAction());
    follow(sbtImprimir, mnuImprimir);

    // The navigator walks the taxes only while a lower list has the focus and the tax page is
    // shown; otherwise it walks the rules.
    frame::DataSource *navigated = navigatorOnTaxes ? dtsImposto : dtsPadrao;
    if (dbnPadrao->dataSource() != navigated)
        dbnPadrao->setDataSource(navigated);
    // An unloaded list is not being edited either.
    dbnPadrao->setEnabled(navigatorOnTaxes
                              ? !anyEditing({cdsImposto, cdsImpostoPadrao, cdsImpostoProduto}) &&
                                    !cdsImposto->isEmpty()
                              : rulesOk);
    dbtCdImposto->setVisible(navigatorOnTaxes);
    dbtImposto->setVisible(navigatorOnTaxes);
}

void TfrmParamFiscCent::Controle_Pagina()
{
    // One row per page; a page's own list is left out of its blockers, so editing a list does not
    // close the page it is on.
    struct PageRow
    {
        frame::PageControl *control;
        QWidget *page;
        QWidget *within;                    // the page holding this sub-page, or null
        QList<const RecordSet *> blockers;  // editing any of them disables the page
    };
    const RecordSet *R = cdsRegra, *M = cdsMensagemRegra, *G = cdsGrupoFiscal;
    const RecordSet *CP = cdsPadraoCFOP, *CN = cdsNCMCFOP, *CR = cdsCFOP;
    const RecordSet *T = cdsImposto, *TP = cdsImpostoPadrao, *TN = cdsImpostoNCM,
                    *TR = cdsImpostoProduto;
    // Outer pages first: a sub-page reads its page's new state.
    const PageRow rows[] = {
        {pgcDadosFiscais, tshImpostoPrincipal, nullptr, {R, CR, CP, CN, M, G}},
        {pgcDadosFiscais, tshGrupoFiscal, nullptr, {R, M, CP, CN, CR, T, TP, TN, TR}},
        {pgcDadosFiscais, tshMensagem, nullptr, {R, CP, CN, CR, T, TP, TN, TR, G}},
        {pgcDadosFiscais, tshCFOP, nullptr, {R, M, T, TP, TN, TR, G}},
        {pgcCFOP, tshProdutoCFOP, tshCFOP, {CP, CN}},
        {pgcCFOP, tshPadraoCFOP, tshCFOP, {CR, CN}},
        {pgcCFOP, tshNCMCFOP, tshCFOP, {CR, CP}},
        {pgcImposto, tshImposto, tshImpostoPrincipal, {TP, TR, TN}},
        {pgcImposto, tshImpostoPadrao, tshImpostoPrincipal, {T, TR, TN}},
        {pgcImposto, tshImpostoProduto, tshImpostoPrincipal, {T, TP, TN}},
        {pgcImposto, tshNCM, tshImpostoPrincipal, {T, TP, TR}},
    };
    const bool noRules = cdsRegra->isEmpty();
    // With cdsCFOP in Edit, the tax, group and message pages are disabled, and the sub-pages of
    // pgcImposto go with the tax page. tshPadraoCFOP and tshNCMCFOP are blocked directly, which
    // leaves tshCFOP and tshProdutoCFOP.
    for (const PageRow &row : rows) {
        // Sub-pages list only their sibling lists as blockers; an edit elsewhere, such as in the
        // rule itself, reaches them through the outer page.
        const bool withinDisabled = row.within && !pgcDadosFiscais->isPageEnabled(row.within);
        row.control->setPageEnabled(row.page,
                                    !(withinDisabled || anyEditing(row.blockers) || noRules));
    }

    // The menu items that open a page follow it, so a disabled page cannot be reached
    // from the menu either.
    struct ItemRow
    {
        QAction *item;
        frame::PageControl *control;
        QWidget *page;
    };
    const ItemRow items[] = {
        {mnuCFOP->menuAction(), pgcDadosFiscais, tshCFOP},
        {mnuImpostoPrincipal->menuAction(), pgcDadosFiscais, tshImpostoPrincipal},
        {mnuImposto, pgcImposto, tshImposto},
        {mnuPadrao, pgcImposto, tshImpostoPadrao},
        {mnuProduto, pgcImposto, tshImpostoProduto},
        {mnuImpostoNCM, pgcImposto, tshNCM},
        {mnuProdutoCFOP, pgcCFOP, tshProdutoCFOP},
        {mnuPadraoCFOP, pgcCFOP, tshPadraoCFOP},
        {mnuNCMCFOP, pgcCFOP, tshNCMCFOP},
        {mnuGrupoFiscal, pgcDadosFiscais, tshGrupoFiscal},
        {mnuMensagem, pgcDadosFiscais, tshMensagem},
    };
    // Reads back the page states set above, so this loop must stay after the page loop.
    for (const ItemRow &row : items)
        row.item->setEnabled(row.control->isPageEnabled(row.page));
}
