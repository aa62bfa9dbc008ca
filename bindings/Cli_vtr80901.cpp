/*
 * Launches the rule binding screen modally, handing it the rule through setRule(), and keeps the
 * form pointer and its created flag in one static Unit.
 */
#include "bindings/Cli_vtr80901.h"

#include "bindings/TfrmVinculoFiscalRegra.h"
#include "frame/launch/Patterns.h"

using namespace frame::launch;

namespace Cli_vtr80901 {

Unit &unit()
{
    static Unit state;
    return state;
}

void initialization()
{
    // Released first, because the reset below clears the only pointer kept here.
    finalization();
    unit() = Unit();
}

void finalization()
{
    releaseForm(unit().frmVinculoFiscalRegra.data());
}

void CriaVinculoFiscalRegra(const QString &ruleCode, const QString &ruleName,
                            const QDateTime &validFrom)
{
    launchModal(unit().frmVinculoFiscalRegra, unit().boIdCriado,
                [&](TfrmVinculoFiscalRegra &form) { form.setRule(ruleCode, ruleName, validFrom); });
}

}  // namespace Cli_vtr80901
