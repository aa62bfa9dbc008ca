/*
 * Builds one set of before-post and column checks for each controller in cfopLevels, pushing them
 * in the same order, so one index reaches a level and its checks through the two accessors. The
 * checks receive the shared validators as a raw pointer, so wireValidators has to run before
 * wireCfopChecks.
 */
#include "rules/ParamFiscCentControllers.h"
#include "rules/TfrmParamFiscCent.h"

// The before-post chains and column exits of the CFOP levels, over the reference
// validators and the NCM and product lookups the tax details use too.

void TfrmParamFiscCent::wireCfopChecks()
{
    Controllers &c = *m_controllers;
    for (const auto &level : c.cfopLevels) {
        c.cfopChecks.push_back(std::make_unique<cfop::CfopChecks>(
            level->desc(),
            cfop::CfopChecks::Parts{.set = &level->set(),
                                    .aux = &level->aux(),
                                    .grid = &level->grid(),
                                    .rule = cdsRegra,
                                    .messages = &msgPadrao,
                                    .validators = c.validators.get(),
                                    .ncm = {.net = netParamFiscCent,
                                            .messages = &msgPadrao,
                                            .table = cdsClasFisc,
                                            .incomplete = cdsPesqClassFiscIncompleto},
                                    .productQuery = qryProduto}));
    }
}

taxdetail::LevelController &TfrmParamFiscCent::cfopLevel(int index) const
{
    return *m_controllers->cfopLevels.at(size_t(index));
}

cfop::CfopChecks &TfrmParamFiscCent::cfopChecks(int index) const
{
    // at() throws std::out_of_range for an index past the end, and so for any index before
    // wireCfopChecks has run; a negative index turns into a huge size_t and throws too.
    return *m_controllers->cfopChecks.at(size_t(index));
}
