/*
 * Creates the object that carries out the NCM inclusion and exclusion, and connects a menu action
 * to each. It is given the rule, tax, NCM, product and CFOP records, and also the page controls
 * and tabs of the levels concerned. Its refresh callback runs sbtVerificarClick on the form.
 */
#include "rules/ParamFiscCentControllers.h"
#include "rules/TfrmParamFiscCent.h"

#include <QMenu>

// "Operação por NCM": the button pops up the main menu's two items, and both run the same
// two handlers.

void TfrmParamFiscCent::wireNcmOperations()
{
    Controllers &c = *m_controllers;
    c.ncmOperations = std::make_unique<rules::NcmOperations>(
        rules::NcmOperations::Parts{.net = netParamFiscCent,
                                    .rules = cdsRegra,
                                    .taxes = cdsImposto,
                                    .ncmRecords = cdsImpostoNCM,
                                    .productRecords = cdsImpostoProduto,
                                    .ncmCfops = cdsNCMCFOP,
                                    .ncmList = cdsClasFisc,
                                    .ncmChoice = cdsClasFiscLista,
                                    .pgcDadosFiscais = pgcDadosFiscais,
                                    .tshImpostoPrincipal = tshImpostoPrincipal,
                                    .tshCFOP = tshCFOP,
                                    .pgcImposto = pgcImposto,
                                    .tshNCM = tshNCM,
                                    .tshImpostoProduto = tshImpostoProduto,
                                    .pgcCFOP = pgcCFOP,
                                    .tshNCMCFOP = tshNCMCFOP,
                                    .messages = &msgPadrao,
                                    .refresh = [this] { sbtVerificarClick(); }});
    // The lambdas copy this raw pointer while c.ncmOperations keeps ownership, so the object must
    // not be replaced or destroyed while the actions can still fire.
    rules::NcmOperations *ops = c.ncmOperations.get();
    // The handler name is spelled out because it does not follow the action's own name,
    // mnuInclusaoMenuNCM.
    connectAction(mnuInclusaoMenuNCM, QStringLiteral("mnuInclusaoNCMClick"),
                  [ops] { ops->mnuInclusaoNCMClick(); });
    connectAction(mnuExclusaoNCMMenu, QStringLiteral("mnuExclusaoNCMClick"),
                  [ops] { ops->mnuExclusaoNCMClick(); });
}
