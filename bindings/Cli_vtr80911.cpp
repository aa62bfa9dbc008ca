/*
 * Launches the binding report screen modally, with no values to hand over, and keeps its pointer
 * and created flag in one static Unit.
 */
#include "bindings/Cli_vtr80911.h"

#include "bindings/TfrmRelVinculoFiscalRegra.h"
#include "frame/launch/Patterns.h"

using namespace frame::launch;

namespace Cli_vtr80911 {

Unit &unit()
{
    static Unit state;
    return state;
}

void initialization()
{
    // Must precede the reset, which clears the form pointer.
    finalization();
    unit() = Unit();
}

void finalization()
{
    releaseForm(unit().frmRelVinculoFiscalRegra.data());
}

void CriaRelVinculoFiscalRegra()
{
    launchModal(unit().frmRelVinculoFiscalRegra, unit().boIdCriado,
                [](TfrmRelVinculoFiscalRegra &) {});
}

}  // namespace Cli_vtr80911
