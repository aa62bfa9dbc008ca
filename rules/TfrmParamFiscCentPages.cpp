/*
 * Keeps the detail lists in step with the current rule and the visible page. wirePages connects
 * the scroll, page change, state and focus events to the handlers; a handler picks the visible
 * page, runs its load through ServerCall::loadInto, points the name label dbtNome at a fitting
 * source and refreshes the buttons. Tax details take their codes from the current row of
 * cdsImposto, so the tax list has to be right before a detail level is loaded, while the other
 * lists take the code from cdsRegra. The menu handlers at the end switch pages and then call the
 * same change handlers.
 */
#include "rules/TfrmParamFiscCent.h"

#include "cfop/CfopLevels.h"
#include "frame/core/DataSource.h"
#include "frame/core/Dispatch.h"
#include "frame/core/NetConnection.h"
#include "frame/core/RecordSet.h"
#include "frame/core/Routines.h"
#include "frame/core/ServerCall.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/DbText.h"
#include "frame/widgets/PageControl.h"
#include "rules/Cli_vtr80900.h"
#include "taxdetail/TaxDetailLevels.h"

// Loading the selected rule's data: the current rule changes, the visible page changes.
// Loads are lazy: a page's list is loaded when the page is shown, or when the current rule
// changes while it is shown.

namespace {

constexpr int kLoadBusy = 6;
// Extra argument for levels whose descriptor sets loadPassesAll.
const frame::Value kAll(QStringLiteral("T"));

// The text of a field of the current row; empty for an empty or closed list.
QString currentText(const frame::RecordSet &set, QStringView fieldName)
{
    // Lets the loads run on an empty rule list: they then send an empty code instead of reading a
    // row that is not there.
    if (!set.isActive() || set.isEmpty())
        return QString();
    const frame::Field *field = set.field(fieldName);
    // A field the set does not have also yields an empty text.
    return field ? field->asString() : QString();
}

}  // namespace

// Needs the page controls, the grids and the rule set to exist, because their handlers are
// assigned here directly.
void TfrmParamFiscCent::wirePages()
{
    cdsRegra->events().afterScroll = [this](frame::RecordSet &) { cdsRegraAfterScroll(); };
    pgcPadrao->OnChange = [this] { pgcPadraoChange(); };
    pgcDadosFiscais->OnChange = [this] { pgcDadosFiscaisChange(); };
    pgcImposto->OnChange = [this] { pgcImpostoChange(); };
    pgcCFOP->OnChange = [this] { pgcCFOPChange(); };
    connect(
        dtsPadrao, &frame::DataSource::stateChanged, this,
        frame::guard(QStringLiteral("dtsPadraoStateChange"), [this] { dtsPadraoStateChange(); }));
    dbgPadrao->OnEnter = [this] { dbgPadraoEnter(); };
    dbgPadrao->OnExit = [this] { dbgPadraoExit(); };
}

void TfrmParamFiscCent::prepareFirstActivation()
{
    // Each page control is put on its first page, and left alone if it already shows it.
    if (pgcDadosFiscais->activePage() != tshImpostoPrincipal)
        pgcDadosFiscais->setActivePage(tshImpostoPrincipal);
    if (pgcImposto->activePage() != tshImposto)
        pgcImposto->setActivePage(tshImposto);
    if (pgcCFOP->activePage() != tshPadraoCFOP)
        pgcCFOP->setActivePage(tshPadraoCFOP);

    // Product and classification codes take their masks from the shared picture table at run time,
    // so they are set here and not with the field declarations. The same field gets the same mask
    // in each set listed.
    const QString product = frame::DBPict(0);
    const QString ncm = frame::DBPict(7);
    cdsCFOP->fieldByName(u"CDARVPROD")->setEditMask(product);
    cdsImpostoProduto->fieldByName(u"CDARVPROD")->setEditMask(product);
    for (frame::RecordSet *set : {cdsClasFisc, cdsNCMCFOP, cdsClasFiscLista, cdsImpostoNCM})
        set->fieldByName(u"CDCLASFISC")->setEditMask(ncm);
    frame::DateMask(*cdsRegra->fieldByName(u"DTVALREGRAFISC"));

    // Sets tag 1 on the named fields. The parameter is auto because callers pass either an
    // initializer list or a descriptor's keyFields.
    const auto markKeys = [](frame::RecordSet *set, auto names) {
        for (const char16_t *name : names) {
            // The tax list's fields are declared by its own area; a missing one is skipped.
            if (frame::Field *field = set->field(QStringView(name)))
                field->setTag(1);
        }
    };
    markKeys(cdsRegra, std::initializer_list<const char16_t *>{u"CDREGRAFISC", u"CDGRUPIMPOSTO"});
    markKeys(cdsImposto, std::initializer_list<const char16_t *>{u"CDIMPOSTO", u"NMIMPOSTO"});
    markKeys(cdsGrupoFiscal, std::initializer_list<const char16_t *>{u"CDGRUPOFISC"});
    // Level sets are found by object name, so the name in the descriptor must be the one the set
    // was created with; markKeys uses the result without a null test.
    for (const taxdetail::LevelDesc &level : taxdetail::levels())
        markKeys(findChild<frame::RecordSet *>(QString::fromLatin1(level.recordSet)),
                 level.keyFields);
    for (const cfop::LevelDesc &level : cfop::levels())
        markKeys(findChild<frame::RecordSet *>(QString::fromLatin1(level.recordSet)),
                 level.keyFields);
}

void TfrmParamFiscCent::cdsRegraAfterScroll()
{
    // The rule code is published in the shared unit before the loads start. With an empty rule
    // list it becomes an empty text.
    Cli_vtr80900::unit().stCdRegraFisc = currentText(*cdsRegra, u"CDREGRAFISC");
    // Only the list behind the visible page is fetched. The others stay as they are until their
    // page is shown and its change handler loads them, so scrolling through rules costs one page's
    // load per step.
    QWidget *page = pgcDadosFiscais->activePage();
    if (page == tshImpostoPrincipal)
        loadTaxList();  // its after-scroll loads the tax details
    if (page == tshMensagem)
        loadRuleMessages();
    if (page == tshGrupoFiscal)
        loadFiscalGroups();
    // The returned level is ignored here: a scroll leaves the page as it is, so the name label
    // keeps its binding.
    if (page == tshCFOP)
        loadCfopLevel();
}

void TfrmParamFiscCent::pgcPadraoChange()
{
    dbtNome->bind(dtsPadrao, QStringLiteral("NMREGRAFISC"));
}

void TfrmParamFiscCent::pgcDadosFiscaisChange()
{
    // The label goes back to the rule's name first. The tax and CFOP branches may then rebind it
    // to the name of their level, while the group and message pages keep the rule name.
    dbtNome->bind(dtsPadrao, QStringLiteral("NMREGRAFISC"));
    QWidget *page = pgcDadosFiscais->activePage();
    if (page == tshImpostoPrincipal)
        pgcImpostoChange();
    else if (page == tshCFOP)
        pgcCFOPChange();
    else if (page == tshGrupoFiscal)
        loadFiscalGroups();
    else if (page == tshMensagem)
        loadRuleMessages();
    Controle_Botoes();
}

void TfrmParamFiscCent::pgcImpostoChange()
{
    // The tax list always belongs to the current rule, so the detail lists never load
    // with another rule's code.
    const QString rule = currentText(*cdsRegra, u"CDREGRAFISC");
    // Example: the tax list was loaded for rule 12, and the user moves to rule 15 while the CFOP
    // page is showing. Back on the tax pages "12" differs from "15", so the list is loaded again
    // before its current row supplies the codes for the details.
    if (m_taxListRule != rule)
        loadTaxList();
    QWidget *page = pgcImposto->activePage();
    // Page and level are matched by object name. On a page that no descriptor names, the loop
    // loads nothing and leaves the label's binding alone.
    for (const taxdetail::LevelDesc &level : taxdetail::levels()) {
        if (page->objectName() != QLatin1StringView(level.page))
            continue;
        loadTaxDetailLevel(level);
        // nameSource is a descriptor field of its own, so a level can show a name that comes from
        // a source other than its list. CFOP levels use their own dataSource instead.
        dbtNome->bind(findChild<frame::DataSource *>(QString::fromLatin1(level.nameSource)),
                      QString::fromUtf16(level.nameField));
    }
    Controle_Botoes();
}

void TfrmParamFiscCent::pgcCFOPChange()
{
    // A change of the inner page while another outer page is showing loads nothing;
    // pgcDadosFiscaisChange calls this handler again once the CFOP page is shown.
    if (pgcDadosFiscais->activePage() != tshCFOP)
        return;
    if (const cfop::LevelDesc *level = loadCfopLevel()) {
        dbtNome->bind(findChild<frame::DataSource *>(QString::fromLatin1(level->dataSource)),
                      QString::fromUtf16(level->nameField));
    }
    Controle_Botoes();
}

void TfrmParamFiscCent::dtsPadraoStateChange()
{
    Controle_Botoes();
    Controle_Pagina();
    // The tax group can be searched from its cell button only while a rule is being inserted. In
    // other states the button is taken away.
    const bool inserting = cdsRegra->dsState() == frame::RecordSet::State::Insert;
    dbgPadrao->setColumnButtonStyle(u"CDGRUPIMPOSTO", inserting
                                                          ? frame::GridColumn::ButtonStyle::Ellipsis
                                                          : frame::GridColumn::ButtonStyle::None);
}

void TfrmParamFiscCent::dbgPadraoEnter()
{
    Controle_Botoes();
    Controle_Pagina();
}

void TfrmParamFiscCent::dbgPadraoExit()
{
    Controle_Botoes();
    Controle_Pagina();
}

// ---- Loads ------------------------------------------------------------------------------

void TfrmParamFiscCent::loadRuleMessages()
{
    frame::ServerCall::loadInto(*netParamFiscCent, *cdsMensagemRegra,
                                QStringLiteral("getMensagemRegra"),
                                {frame::Value(currentText(*cdsRegra, u"CDREGRAFISC"))}, kLoadBusy);
}

void TfrmParamFiscCent::loadFiscalGroups()
{
    // Unlike the message load, this one also passes cdsAuxGrupoFiscal, the counterpart that level
    // loads fill from their aux name.
    frame::ServerCall::loadInto(*netParamFiscCent, *cdsGrupoFiscal,
                                QStringLiteral("getGrupoFiscRegra"),
                                {frame::Value(currentText(*cdsRegra, u"CDREGRAFISC"))}, kLoadBusy,
                                QString(), cdsAuxGrupoFiscal);
}

// Loads one level for the current row of the tax list. An empty tax list gives empty codes, not an
// error.
void TfrmParamFiscCent::loadTaxDetailLevel(const taxdetail::LevelDesc &level)
{
    // The tax row's rule, which is the current rule (the tax list follows it).
    frame::ValueList args{frame::Value(currentText(*cdsImposto, u"CDREGRAFISC")),
                          frame::Value(currentText(*cdsImposto, u"CDIMPOSTO"))};
    // Arguments are positional. With loadPassesAll the server gets rule, tax, "T", origin; without
    // it rule, tax, origin. The marker must therefore be added before the origin.
    if (level.loadPassesAll)
        args << kAll;
    args << frame::Value(currentText(*cdsImposto, u"IDORIGEMPRODIMP"));
    // The main set must be found, since it is dereferenced at once; the aux set is handed over as
    // a pointer.
    frame::ServerCall::loadInto(
        *netParamFiscCent, *findChild<frame::RecordSet *>(QString::fromLatin1(level.recordSet)),
        QString::fromLatin1(level.loadMethod), args, kLoadBusy, QString(),
        findChild<frame::RecordSet *>(QString::fromLatin1(level.aux)));
}

// Loads the list of the visible CFOP page and returns its descriptor, so that the caller can bind
// the name label. The pointer refers to the table's entry and is not to be freed. It is null, with
// nothing loaded, when no descriptor names the page.
const cfop::LevelDesc *TfrmParamFiscCent::loadCfopLevel()
{
    QWidget *page = pgcCFOP->activePage();
    for (const cfop::LevelDesc &level : cfop::levels()) {
        if (page->objectName() != QLatin1StringView(level.page))
            continue;
        frame::ValueList args{frame::Value(currentText(*cdsRegra, u"CDREGRAFISC"))};
        if (level.loadPassesAll)
            args << kAll;
        frame::ServerCall::loadInto(
            *netParamFiscCent, *findChild<frame::RecordSet *>(QString::fromLatin1(level.recordSet)),
            QString::fromLatin1(level.loadMethod), args, kLoadBusy, QString(),
            findChild<frame::RecordSet *>(QString::fromLatin1(level.aux)));
        return &level;
    }
    return nullptr;
}

// ---- Page menu items --------------------------------------------------------------------

void TfrmParamFiscCent::showTaxPage(QWidget *page, frame::DbGrid *grid)
{
    // The outer page is switched before the inner one, so the grid is on a visible page when it
    // takes the focus.
    if (pgcDadosFiscais->activePage() != tshImpostoPrincipal)
        pgcDadosFiscais->setActivePage(tshImpostoPrincipal);
    pgcImposto->setActivePage(page);
    grid->setFocus();
    // Called directly so that the lists are loaded even when the wanted page was already the
    // active one.
    pgcImpostoChange();
}

void TfrmParamFiscCent::showCfopPage(QWidget *page, frame::DbGrid *grid)
{
    // This has to come before pgcCFOPChange, which returns without loading unless tshCFOP is the
    // active outer page.
    pgcDadosFiscais->setActivePage(tshCFOP);
    pgcCFOP->setActivePage(page);
    grid->setFocus();
    pgcCFOPChange();
}

void TfrmParamFiscCent::mnuImpostoClick()
{
    showTaxPage(tshImposto, dbgImposto);
}

void TfrmParamFiscCent::mnuPadraoClick()
{
    showTaxPage(tshImpostoPadrao, dbgImpostoPadrao);
}

void TfrmParamFiscCent::mnuImpostoNCMClick()
{
    showTaxPage(tshNCM, dbgNCM);
}

void TfrmParamFiscCent::mnuProdutoClick()
{
    showTaxPage(tshImpostoProduto, dbgImpostoProduto);
}

void TfrmParamFiscCent::mnuGrupoFiscalClick()
{
    pgcDadosFiscais->setActivePage(tshGrupoFiscal);
    dbgGrupoFiscal->setFocus();
    // Goes through the outer change handler, which loads the groups, resets the name label and
    // refreshes the buttons.
    pgcDadosFiscaisChange();
}

void TfrmParamFiscCent::mnuMensagemClick()
{
    pgcDadosFiscais->setActivePage(tshMensagem);
    dbgMensagem->setFocus();
    pgcDadosFiscaisChange();
}

void TfrmParamFiscCent::mnuPadraoCFOPClick()
{
    showCfopPage(tshPadraoCFOP, dbgPadraoCFOP);
}

void TfrmParamFiscCent::mnuNCMCFOPClick()
{
    showCfopPage(tshNCMCFOP, dbgNCMCFOP);
}

void TfrmParamFiscCent::mnuProdutoCFOPClick()
{
    // The product page's grid is dbgCFOP; its name lacks the page's suffix, unlike the other two.
    showCfopPage(tshProdutoCFOP, dbgCFOP);
}
