/*
 * Sends each toolbar action either to the rule list or to the list on the visible page.
 * focusOnRules decides: for the rules the base class TfrmPadraoGrid does the work, except for the
 * refresh, which applies the rule filter again. Otherwise visiblePageSet gives the record set,
 * grid, source and options to act on. State changes of the pages' data sources bring the buttons
 * and pages up to date.
 */
#include "rules/ParamFiscCentPageSets.h"
#include "rules/TfrmParamFiscCent.h"

#include "rules/Cli_vtr80907.h"
#include "rules/TfrmFiltroRegraFiscal.h"

#include "frame/core/DataSource.h"
#include "frame/core/Dispatch.h"
#include "frame/core/Lookups.h"
#include "frame/core/MsgCodes.h"
#include "frame/core/NetConnection.h"
#include "frame/core/RecordSet.h"
#include "frame/core/ServerCall.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/GridRoutines.h"
#include "frame/widgets/PageControl.h"
#include "taxdetail/TaxDetailLevels.h"

// The standard actions, dispatched to the rule list or to the visible page's list.

using frame::RecordSet;
using frame::Value;
using paramfisccent::PageSet;
using namespace Qt::StringLiterals;

namespace {

using State = RecordSet::State;

bool editing(const RecordSet *set)
{
    return set->dsState() == State::Edit || set->dsState() == State::Insert;
}

// The value of the current row, empty when the list has no row.
QString current(const RecordSet *set, const QString &field)
{
    return set->isActive() && !set->isEmpty() ? set->fieldText(field) : QString();
}

// PMC columns offer their picker only for a row whose base is the PMC.
void applyPmcButtons(const PageSet &p)
{
    // Without a current row the text is empty, so the pickers are hidden on an empty list as well.
    const bool pmc = current(p.set, u"IDPMCBASECA"_s) == u"S"_s;
    const auto style =
        pmc ? frame::GridColumn::ButtonStyle::Auto : frame::GridColumn::ButtonStyle::None;
    for (const QString &field : {u"IDCONSMVAPMC"_s, u"IDCONSCOMPBCPMC"_s})
        p.grid->setColumnButtonStyle(field, style);
}

}  // namespace

void TfrmParamFiscCent::wireToolbar()
{
    for (frame::DataSource *source : {dtsImpostoPadrao, dtsImpostoNCM, dtsImpostoProduto,
                                      dtsPadraoCFOP, dtsNCMCFOP, dtsCFOP, dtsMensagemRegra}) {
        connect(source, &frame::DataSource::stateChanged, this,
                frame::guard(source->objectName() + u"StateChange"_s,
                             [this] { pageSetStateChange(); }));
    }
    // Connected apart from the others because the group code's search button must also follow the
    // state: it shows only on a new row.
    connect(dtsGrupoFiscal, &frame::DataSource::stateChanged, this,
            frame::guard(u"dtsGrupoFiscalStateChange"_s, [this] {
                pageSetStateChange();
                const bool inserting = cdsGrupoFiscal->dsState() == State::Insert;
                dbgGrupoFiscal->setColumnButtonStyle(
                    u"CDGRUPOFISC", inserting ? frame::GridColumn::ButtonStyle::Ellipsis
                                              : frame::GridColumn::ButtonStyle::None);
            }));
}

void TfrmParamFiscCent::pageSetStateChange()
{
    Controle_Botoes();
    Controle_Pagina();
}

// Walks up from the focused widget, so an editor open inside a grid counts as that grid. Each hit
// is also stored in m_rulesLastFocused, which makes a call change state as well as answer.
bool TfrmParamFiscCent::focusOnRules()
{
    // A toolbar click does not take the focus; when the focus sits outside every grid (a
    // page tab, the navigator) the grid that had it last decides.
    for (const QWidget *w = focusWidget(); w && w != this; w = w->parentWidget()) {
        // Tested before the cast, because the rule grid is a DbGrid too and would otherwise be
        // taken for a page's grid.
        if (w == dbgPadrao)
            return m_rulesLastFocused = true;
        if (qobject_cast<const frame::DbGrid *>(w))
            return m_rulesLastFocused = false;
    }
    return m_rulesLastFocused;
}

// Both pages are enabled before they are activated, the outer one first. The change handlers are
// called by hand after each switch.
void TfrmParamFiscCent::showTaxListPage()
{
    pgcDadosFiscais->setPageEnabled(tshImpostoPrincipal, true);
    pgcImposto->setPageEnabled(tshImposto, true);
    pgcDadosFiscais->setActivePage(tshImpostoPrincipal);
    pgcDadosFiscaisChange();
    pgcImposto->setActivePage(tshImposto);
    pgcImpostoChange();
}

void TfrmParamFiscCent::sbtIncluirClick()
{
    if (focusOnRules()) {
        // The tax list is brought up before the base class starts the new rule.
        showTaxListPage();
        TfrmPadraoGrid::sbtIncluirClick();
        return;
    }
    const PageSet p = paramfisccent::visiblePageSet(*this);
    // A list already in edit or insert is left alone, so a second click does not start another row
    // over an open one.
    if (p.set->dsState() != State::Browse)
        return;
    frame::FocusKeyField(p.grid, false);
    p.set->append();
}

void TfrmParamFiscCent::sbtAlterarClick()
{
    if (focusOnRules()) {
        TfrmPadraoGrid::sbtAlterarClick();
        return;
    }
    const PageSet p = paramfisccent::visiblePageSet(*this);
    // An empty list has no row to edit.
    if (p.set->dsState() != State::Browse || p.set->isEmpty())
        return;
    frame::FocusKeyField(p.grid, true);
    p.set->edit();
}

void TfrmParamFiscCent::sbtExcluirClick()
{
    if (focusOnRules()) {
        TfrmPadraoGrid::sbtExcluirClick();
        return;
    }
    const PageSet p = paramfisccent::visiblePageSet(*this);
    // Tested before the question, so the user is not asked to confirm a delete that cannot happen.
    if (p.set->dsState() != State::Browse || p.set->isEmpty())
        return;
    if (msgMensagensPadroes.ShowMsg(u"Excl"_s, frame::MsgType::Confirmation,
                                    frame::MsgButtons::YesNo) != frame::MsgResult::Yes)
        return;
    p.set->remove();
    // A delete leaves the list in browse, so its handler would not run by itself.
    Q_EMIT p.source->stateChanged();
}

void TfrmParamFiscCent::sbtProcurarClick()
{
    if (focusOnRules()) {
        TfrmPadraoGrid::sbtProcurarClick();
        return;
    }
    const PageSet p = paramfisccent::visiblePageSet(*this);
    if (p.set->isActive())
        frame::Procura(*p.set);
}

void TfrmParamFiscCent::sbtConfirmarClick()
{
    if (focusOnRules()) {
        TfrmPadraoGrid::sbtConfirmarClick();
        return;
    }
    const PageSet p = paramfisccent::visiblePageSet(*this);
    // The set's own post handlers validate and save; for the taxes these are cdsImpostoBeforePost
    // and cdsImpostoAfterPost.
    if (editing(p.set))
        p.set->post();
}

void TfrmParamFiscCent::sbtCancelarClick()
{
    if (focusOnRules()) {
        TfrmPadraoGrid::sbtCancelarClick();
        return;
    }
    const PageSet p = paramfisccent::visiblePageSet(*this);
    // Taken before the question and used for each later decision. On a page without
    // cancelAsksOnlyWhileEditing the question also appears in browse, but a Yes then changes
    // nothing: cancelled stays false and no refresh follows.
    const bool wasEditing = editing(p.set);
    bool cancelled = false;
    if (!p.cancelAsksOnlyWhileEditing || wasEditing) {
        const int answer = msgMensagensPadroes.ShowMsg(u"Canc"_s, frame::MsgType::Confirmation,
                                                       frame::MsgButtons::YesNo);
        if (answer == frame::MsgResult::Yes && wasEditing) {
            // The open cell editor is closed first, so that its text cannot go back into the row
            // being cancelled.
            p.grid->cancelEditor();
            p.set->cancel();
            cancelled = true;
        }
    }
    if (cancelled && p.refreshAfterCancel)
        sbtVerificarClick();
    // Runs whatever the answer was, as it only matches the buttons to the row that is now current.
    if (p.pmcButtonsAfterCancel)
        applyPmcButtons(p);
}

void TfrmParamFiscCent::sbtVerificarClick()
{
    const frame::BusyScope busy(6);
    if (!focusOnRules()) {
        refreshPageSet();
        return;
    }
    // The filter as the user last confirmed it, also when it was never shown here.
    Cli_vtr80907::Unit &filter = Cli_vtr80907::unit();
    if (!filter.frmFiltroRegraFiscal)
        filter.frmFiltroRegraFiscal = frame::FormBase::create<TfrmFiltroRegraFiscal>();
    filter.frmFiltroRegraFiscal->sbtConfirmaClick();
}

void TfrmParamFiscCent::refreshPageSet()
{
    // The same loads the pages make when they are shown.
    using paramfisccent::PageKind;
    const PageSet p = paramfisccent::visiblePageSet(*this);
    switch (p.kind) {
        case PageKind::Groups:
            loadFiscalGroups();
            break;
        case PageKind::Messages:
            loadRuleMessages();
            break;
        case PageKind::CfopDefault:
        case PageKind::CfopNcm:
        case PageKind::CfopProduct:
            loadCfopLevel();
            break;
        case PageKind::Taxes:
            loadTaxList();
            break;
        case PageKind::TaxDefault:
        case PageKind::TaxNcm:
        case PageKind::TaxProduct:
            // The level is found by the grid's object name and used without a test, so these three
            // kinds must come with a grid that taxdetail knows. Renaming such a grid would break
            // the refresh of its page.
            loadTaxDetailLevel(*taxdetail::levelOfGrid(p.grid->objectName()));
            break;
    }
}
