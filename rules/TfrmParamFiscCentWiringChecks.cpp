#include "rules/ParamFiscCentControllers.h"
#include "rules/TfrmParamFiscCent.h"

#include "frame/widgets/DbGrid.h"
#include "taxdetail/OverlapScan.h"

// The before-post chains and column exits of the tax detail levels, over the reference
// validators and the NCM's and the product's own checks.

namespace {

// The overlap scan of a scoped level, which its key validator runs.
std::function<void()> overlapScan(const taxdetail::LevelController &level,
                                  const frame::Messages &messages)
{
    return [&level, &messages] {
        frame::DbGrid &grid = level.grid();
        taxdetail::scanOverlap(level.desc(), level.set(), level.aux(), messages,
                               [&grid](QStringView field) { grid.focusField(field); });
    };
}

}  // namespace

void TfrmParamFiscCent::wireDetailChecks()
{
    Controllers &c = *m_controllers;
    const taxdetail::LevelController &ncm = *c.taxLevels[1];
    const taxdetail::LevelController &product = *c.taxLevels[2];
    c.keyValidators = std::make_unique<taxdetail::KeyValidators>(
        taxdetail::KeyValidatorParts{.net = netParamFiscCent,
                                     .messages = &msgPadrao,
                                     .form = this,
                                     .ncmRecords = cdsImpostoNCM,
                                     .ncmGrid = dbgNCM,
                                     .ncmTable = cdsClasFisc,
                                     .ncmIncomplete = cdsPesqClassFiscIncompleto,
                                     .ncmOverlapScan = overlapScan(ncm, msgPadrao),
                                     .productRecords = cdsImpostoProduto,
                                     .productGrid = dbgImpostoProduto,
                                     .productQuery = qryProduto,
                                     .productOverlapScan = overlapScan(product, msgPadrao)});
    taxdetail::KeyValidators &keys = *c.keyValidators;
    const std::function<void(bool)> levelKeys[] = {
        {},
        [&keys](bool fullCheck) { keys.vd_NCM_imposto(fullCheck); },
        [&keys](bool fullCheck) { keys.vd_Produto_imposto(fullCheck); }};
    for (size_t i = 0; i < c.taxLevels.size(); ++i)
        c.taxLevels[i]->attachChecks({.tax = cdsImposto,
                                      .paramCST = cdsParamCST,
                                      .rateAnswer = cdsAliquotaCSTNFe,
                                      .net = netParamFiscCent,
                                      .messages = &msgPadrao,
                                      .validators = c.validators.get(),
                                      .levelKey = levelKeys[i]});
}
