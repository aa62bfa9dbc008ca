/*
 * Builds the form's controllers, gives each its components and connects them to one another. They
 * are made in order of need: rule activation, detail levels, tax list, groups and messages, pages,
 * rule list, then the two grids, since the later ones take references or pointers to earlier ones.
 * Callbacks go the other way and look a controller up through m_controllers only when they run.
 * The events are wired after that, and prepareFirstActivation is a separate step that needs all of
 * this done.
 */
#include "rules/ParamFiscCentControllers.h"
#include "rules/TfrmParamFiscCent.h"

#include "cfop/CfopLevels.h"
#include "frame/core/Pictures.h"
#include "frame/core/RecordSet.h"
#include "rules/Cli_vtr80900.h"
#include "rules/ParamFiscCentSets.h"
#include "taxdetail/TaxDetailLevels.h"

// The areas' controllers, each given its components when it is made.

using frame::ListAreaController;

void TfrmParamFiscCent::wireControllers()
{
    // The holder is stored in the member before anything goes into it, because the callbacks below
    // reach the controllers through m_controllers.
    m_controllers = std::make_unique<Controllers>();
    Controllers &c = *m_controllers;
    // The toolbar comes last; a state change before it exists has nothing to update.
    const auto updateControls = [this] {
        if (m_controllers->toolbar)
            m_controllers->toolbar->updateControls();
    };
    // Bundles the three components of one list with the shared messages and the control update.
    // This helper and levels capture by reference, so they may be used only inside this function;
    // callbacks that outlive it capture this instead.
    const auto list = [&](frame::RecordSet *set, frame::DataSource *source, frame::DbGrid *grid) {
        return ListAreaController::Parts{set, source, grid, &msgMensagensPadroes, updateControls};
    };

    // Made first because the tax list and the rule list take it by reference. Its showRuleState
    // callback names ruleList, which is made further down, so the callback must not run until
    // then.
    c.activation = std::make_unique<rules::RuleActivation>(rules::RuleActivation::Parts{
        .net = netParamFiscCent,
        .rules = cdsRegra,
        .errors = cdsConsultaErroRegraFiscal,
        .messages = &msgPadrao,
        .showRuleState = [this] { m_controllers->ruleList->runStateChange(); }});

    // One callback shared by the levels, the groups and the messages, so that a save in any of
    // them can refresh the rule's status.
    const auto statusRefresh = [this] { m_controllers->activation->AtualizaStatusRegra(); };
    Cli_vtr80900::Unit &unit = Cli_vtr80900::unit();
    // Only the tax details show a CEST.
    int *const cestMarkers[] = {&unit.inAuxMascaraCDCESTPadrao, &unit.inAuxMascaraCDCESTNCM,
                                &unit.inAuxMascaraCDCESTProduto};
    // Makes one controller per description. descs and members are read with the same index, so
    // they must list the levels in the same order, and members must be at least as long.
    const auto levels = [&](std::span<const taxdetail::LevelDesc> descs,
                            std::span<const paramfisccent::LevelMembers> members,
                            frame::DataSource *owner, std::span<int *const> markers) {
        Controllers::Levels made;
        for (size_t i = 0; i < descs.size(); ++i) {
            const paramfisccent::LevelMembers &m = members[i];
            // The members are pointers to fields of the form; this->* turns them into this form's
            // own components.
            made.push_back(std::make_unique<taxdetail::LevelController>(
                descs[i], taxdetail::LevelController::Parts{
                              .list = list(this->*m.set, this->*m.source, this->*m.grid),
                              .net = netParamFiscCent,
                              .aux = this->*m.aux,
                              .page = this->*m.page,
                              .menuItem = this->*m.menuItem,
                              .owner = owner,
                              .catalogue = &msgPadrao,
                              .messages = cdsMensagem,
                              .statusRefresh = statusRefresh,
                              .cestMarker = i < markers.size() ? markers[i] : nullptr}));
        }
        return made;
    };
    // The two families differ in their owner: the tax details follow the current tax through
    // dtsImposto, the CFOP levels follow the current rule through dtsPadrao.
    c.taxLevels =
        levels(taxdetail::levels(), paramfisccent::taxLevelMembers(), dtsImposto, cestMarkers);
    c.cfopLevels = levels(cfop::levels(), paramfisccent::cfopLevelMembers(), dtsPadrao, {});

    // Comes after the tax levels because it takes plain pointers to the first three, in the order
    // default, NCM and product. c.taxLevels keeps the ownership and must therefore hold at least
    // three levels and outlive their use here.
    c.taxList = std::make_unique<rules::TaxListController>(
        rules::TaxListController::Parts{
            .list = list(cdsImposto, dtsImposto, dbgImposto),
            .net = netParamFiscCent,
            .rules = cdsRegra,
            .vdImposto = cdsVdImposto,
            .itAgrupImpostos = cdsItAgrupImpostos,
            .taxLookup = qryPesqImposto,
            .codeTables = {cdsEnqLegalIPI, cdsCodEspSubTrib, cdsCodBenefFiscal, cdsCodClassTrib},
            .levels = {c.taxLevels[0].get(), c.taxLevels[1].get(), c.taxLevels[2].get()},
            .messages = &msgPadrao},
        *c.activation);

    // Groups and messages are the same kind of child list of a rule. They differ in the server
    // methods, the options and the auxiliary set, which only the groups have.
    c.groups = std::make_unique<rules::RuleChildList>(
        rules::RuleChildList::Options{.loadMethod = "getGrupoFiscRegra",
                                      .saveMethod = "setGrupoFiscRegra",
                                      .insertsOnly = true,
                                      .keyField = u"CDGRUPOFISC"},
        rules::RuleChildList::Parts{.list = list(cdsGrupoFiscal, dtsGrupoFiscal, dbgGrupoFiscal),
                                    .net = netParamFiscCent,
                                    .aux = cdsAuxGrupoFiscal,
                                    .rules = cdsRegra,
                                    .catalogue = &msgPadrao,
                                    .statusRefresh = statusRefresh});
    c.messages = std::make_unique<rules::RuleChildList>(
        rules::RuleChildList::Options{.loadMethod = "getMensagemRegra",
                                      .saveMethod = "setMensagemRegra",
                                      .refreshAfterCancel = true,
                                      .numberedField = u"NRMENSREGRAFISC"},
        rules::RuleChildList::Parts{.list = list(cdsMensagemRegra, dtsMensagemRegra, dbgMensagem),
                                    .net = netParamFiscCent,
                                    .rules = cdsRegra,
                                    .catalogue = &msgPadrao,
                                    .statusRefresh = statusRefresh});

    // Made before the pages controller, which takes it by reference.
    c.lowerPages = std::make_unique<rules::LowerPages>(pgcDadosFiscais, lowerPageList());
    c.pages = std::make_unique<rules::PagesController>(
        rules::PagesController::Parts{
            .pgcPadrao = pgcPadrao,
            .pgcDadosFiscais = pgcDadosFiscais,
            .pgcImposto = pgcImposto,
            .pgcCFOP = pgcCFOP,
            .tshImpostoPrincipal = tshImpostoPrincipal,
            .tshImposto = tshImposto,
            .tshCFOP = tshCFOP,
            .tshPadraoCFOP = tshPadraoCFOP,
            .dbtNome = dbtNome,
            .dtsPadrao = dtsPadrao,
            .buttonControl = [this] { m_controllers->toolbar->Controle_Botoes(); }},
        *c.lowerPages, *c.taxList);

    // Needs both the activation and the pages, so it cannot move above either of them.
    c.ruleList = std::make_unique<rules::RuleListController>(
        rules::RuleListController::Parts{
            .list = list(cdsRegra, dtsPadrao, dbgPadrao),
            .net = netParamFiscCent,
            .vdRegra = cdsVdRegra,
            .vdAgrupImpostos = cdsVdAgrupImpostos,
            .vinculoFiscal = cdsVinculoFiscal,
            .dependants = {cdsImposto, cdsCFOP, cdsPadraoCFOP, cdsGrupoFiscal, cdsMensagemRegra},
            .parametros = cdsParametros,
            .cadastroCFOP = cdsCadastroCFOP,
            .paramCST = cdsParamCST,
            .messages = &msgPadrao},
        *c.activation, *c.pages);
    // The grid controllers come after the list controllers they refer to. The check-box images are
    // passed by address and remain members of this form.
    c.ruleGrid = std::make_unique<rules::RuleGridController>(
        rules::RuleGridController::Parts{.grid = dbgPadrao,
                                         .rules = cdsRegra,
                                         .net = netParamFiscCent,
                                         .agrupImpostos = cdsAgrupImpostos,
                                         .imgCheck = &imgCheck,
                                         .imgUncheck = &imgUncheck,
                                         .messages = &msgPadrao},
        *c.ruleList, *c.pages);
    c.taxGrid = std::make_unique<rules::TaxGridController>(
        rules::TaxGridController::Parts{.grid = dbgImposto,
                                        .taxes = cdsImposto,
                                        .taxLookup = qryPesqImposto,
                                        .lookupSource = dtsPesqImposto,
                                        .rulesGrid = dbgPadrao,
                                        .pgcDadosFiscais = pgcDadosFiscais,
                                        .pgcImposto = pgcImposto,
                                        .tshCFOP = tshCFOP,
                                        .tshImpostoPadrao = tshImpostoPadrao,
                                        .imgCheck = &imgCheck,
                                        .imgUncheck = &imgUncheck,
                                        .messages = &msgPadrao},
        *c.taxList, *c.pages);
    // From here on only events and checks are connected. These calls stay below the construction
    // so that they can use the controllers made above.
    wireDetailGrids();
    wireToolbar();
    wireGroupsAndMessages();
    wirePageMenuItems();
    wireValidators();
    wireDetailChecks();
    wireCfopChecks();
    wireNcmOperations();
    wireMessageEditor();
}

taxdetail::LevelController &TfrmParamFiscCent::taxLevel(int index) const
{
    // at checks the range: a negative index turns into a very large size_t and is rejected instead
    // of reading outside the list.
    return *m_controllers->taxLevels.at(size_t(index));
}

// Requires wireControllers to have run, since it uses m_controllers without a test. The pages are
// prepared first and the levels last, after the lists they depend on.
void TfrmParamFiscCent::prepareFirstActivation()
{
    Controllers &c = *m_controllers;
    c.pages->prepareFirstActivation();
    // The NCM lookup lists show their codes as the levels do.
    for (frame::RecordSet *set : {cdsClasFisc, cdsClasFiscLista})
        set->fieldByName(u"CDCLASFISC")->setEditMask(frame::DBPict(7));
    c.ruleList->prepareFirstActivation();
    c.taxList->prepareFirstActivation();
    c.groups->prepareFirstActivation();
    // The tax levels and the CFOP levels are the same controller type, so one loop prepares both,
    // the tax levels first.
    for (const Controllers::Levels *levels : {&c.taxLevels, &c.cfopLevels}) {
        for (const auto &level : *levels)
            level->prepareFirstActivation();
    }
}
