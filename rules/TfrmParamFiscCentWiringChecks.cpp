/*
 * Creates the key validators for the NCM and product levels, then attaches to each tax level the
 * shared record sets, the reference validators and that level's own key check. The reference
 * validators are passed as a raw pointer, so wireValidators has to come first, and taxLevels must
 * already be filled or the loop attaches nothing.
 */
#include "rules/ParamFiscCentControllers.h"
#include "rules/TfrmParamFiscCent.h"

// The before-post chains and column exits of the tax detail levels, over the reference
// validators and the NCM's and the product's own checks (which scan their levels' copies).

void TfrmParamFiscCent::wireDetailChecks()
{
    Controllers &c = *m_controllers;
    c.keyValidators = std::make_unique<taxdetail::KeyValidators>(
        taxdetail::KeyValidatorParts{.net = netParamFiscCent,
                                     .messages = &msgPadrao,
                                     .ncmRecords = cdsImpostoNCM,
                                     .ncmGrid = dbgNCM,
                                     .ncmTable = cdsClasFisc,
                                     .ncmIncomplete = cdsPesqClassFiscIncompleto,
                                     .ncmAux = cdsAuxImpostoNCM,
                                     .productRecords = cdsImpostoProduto,
                                     .productGrid = dbgImpostoProduto,
                                     .productQuery = qryProduto,
                                     .productAux = cdsAuxProdutoImposto});
    taxdetail::KeyValidators &keys = *c.keyValidators;
    // Indexed by position in taxLevels: 0 has no key check and gets an empty function, 1 checks
    // the NCM, 2 the product. A fourth level would read past this array. The lambdas refer to the
    // object c.keyValidators owns, so replacing it would leave them dangling.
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
