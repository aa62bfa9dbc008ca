#include "rules/ParamFiscCentControllers.h"
#include "rules/TfrmParamFiscCent.h"

// The before-post chains and column exits of the tax detail levels, over the reference
// validators.

void TfrmParamFiscCent::wireDetailChecks()
{
    Controllers &c = *m_controllers;
    for (const auto &level : c.taxLevels)
        level->attachChecks({.tax = cdsImposto,
                             .paramCST = cdsParamCST,
                             .rateAnswer = cdsAliquotaCSTNFe,
                             .net = netParamFiscCent,
                             .messages = &msgPadrao,
                             .validators = c.validators.get()});
}
