/*
 * Gives each tax detail and CFOP level a lookup object and a grid editing object, both made by one
 * local lambda and differing only in their rules and key jumps. The level supplies its record set,
 * grid and description; the rest are the form's shared queries and tables. The levels must exist
 * before this runs, and the position in each level list selects the tabs that its keys lead to.
 */
#include "rules/ParamFiscCentControllers.h"
#include "rules/TfrmParamFiscCent.h"

#include "cfop/CfopGridRules.h"
#include "copyexport/Cli_vtr80914.h"
#include "taxdetail/TaxDetailLevels.h"

#include <QTimer>

// The keyboard, mouse and lookups of the three tax detail grids and of the three CFOP grids.

namespace {

using taxdetail::DetailGridEditing;

// The tabs a level's Ctrl+Left and Ctrl+Right lead to.
struct SideTabs
{
    // Null where the tables below give a level no tab on that side.
    QWidget *left;
    QWidget *right;
};

}  // namespace

void TfrmParamFiscCent::wireDetailGrids()
{
    Controllers &c = *m_controllers;
    // One timer of 1000 ms, owned by the form and shared by the grid editings made below. It has
    // to be created before them, because each is handed the pointer; it is not started here.
    timBuscaMotivoDesonera = new QTimer(this);
    timBuscaMotivoDesonera->setObjectName(QStringLiteral("timBuscaMotivoDesonera"));
    timBuscaMotivoDesonera->setInterval(1000);
    // pages() is called when a jump happens, not while wiring.
    const auto showIfEnabled = [this](frame::PageControl *control, QWidget *page) {
        pages().showIfEnabled(control, page);
    };
    // The last two parameters pick the lists that keep the new objects, so tax and CFOP levels
    // stay apart though they are built the same way.
    const auto wire = [&](taxdetail::LevelController &level, const taxdetail::GridLevelRules *rules,
                          const DetailGridEditing::Jumps &jumps, Controllers::Lookups &lookups,
                          Controllers::GridEditings &grids) {
        lookups.push_back(std::make_unique<taxdetail::DetailLookups>(
            level.desc().level,
            taxdetail::DetailLookups::Parts{
                .set = &level.set(),
                .tax = cdsImposto,
                .net = netParamFiscCent,
                .messages = &msgPadrao,
                .qryProduto = qryProduto,
                .qryPais = qryPais,
                .qryEstado = qryEstado,
                .qryMunicipio = qryMunicipio,
                .qryUnidEmb = qryUnidEmb,
                .cdsClasFisc = cdsClasFisc,
                .cdsPesqParamCST = cdsPesqParamCST,
                .cdsEnqLegalIPI = cdsEnqLegalIPI,
                .cdsCodEspSubTrib = cdsCodEspSubTrib,
                .cdsCodBenefFiscal = cdsCodBenefFiscal,
                .cdsCodClassTrib = cdsCodClassTrib,
                .openMessageEditor =
                    [](const QString &context) { Cli_vtr80914::CriaMsgRegraFisc(context); },
                .rules = rules}));
        // The lookups are pushed first because the editing takes the one just added through
        // back(). They are held by unique_ptr, so that address stays good when the list grows, but
        // the lookups must outlive the editing.
        grids.push_back(std::make_unique<DetailGridEditing>(
            level.desc(),
            DetailGridEditing::Parts{.set = &level.set(),
                                     .grid = &level.grid(),
                                     .exemptionTimer = timBuscaMotivoDesonera,
                                     .lookups = lookups.back().get(),
                                     .images = {&imgCheck, &imgUncheck, &imgVerde, &imgVermelho},
                                     .jumps = jumps,
                                     .rules = rules}));
    };

    // Every tax grid's Shift+Right leads to the CFOP page.
    const SideTabs taxTabs[] = {
        {tshImposto, tshImpostoProduto}, {tshImpostoPadrao, nullptr}, {tshNCM, nullptr}};
    // taxTabs has three rows, matched to the levels by position; adding a level needs a row here
    // as well.
    for (size_t i = 0; i < c.taxLevels.size(); ++i) {
        wire(*c.taxLevels[i], nullptr,
             {.rulesGrid = dbgPadrao,
              .dataPages = pgcDadosFiscais,
              .shiftRightPage = tshCFOP,
              .levelPages = pgcImposto,
              .ctrlLeftPage = taxTabs[i].left,
              .ctrlRightPage = taxTabs[i].right,
              .showIfEnabled = showIfEnabled},
             c.taxLookups, c.taxGrids);
    }
    // Only the default CFOP grid's Shift+Right leads on, to the fiscal groups.
    const SideTabs cfopTabs[] = {
        {nullptr, tshNCMCFOP}, {tshPadraoCFOP, nullptr}, {tshNCMCFOP, nullptr}};
    for (size_t i = 0; i < c.cfopLevels.size(); ++i) {
        taxdetail::LevelController &level = *c.cfopLevels[i];
        // Only the address of the rules is handed on, so gridRules must return an object that
        // outlives the lookups and the editing. For i = 0 the jumps are tshGrupoFiscal for
        // Shift+Right, nothing for Ctrl+Left and tshNCMCFOP for Ctrl+Right; for i = 1 they are
        // nothing, tshPadraoCFOP and nothing.
        wire(level, &cfop::gridRules(level.desc().level),
             {.rulesGrid = dbgPadrao,
              .dataPages = pgcDadosFiscais,
              .shiftRightPage = i == 0 ? tshGrupoFiscal : nullptr,
              .levelPages = pgcCFOP,
              .ctrlLeftPage = cfopTabs[i].left,
              .ctrlRightPage = cfopTabs[i].right,
              .showIfEnabled = showIfEnabled},
             c.cfopLookups, c.cfopGrids);
    }
}
