#include "verification/Cli_vtr80903.h"

#include "frame/launch/Patterns.h"
#include "verification/TfrmPreviaRegraFiscal.h"

using namespace frame::launch;

namespace Cli_vtr80903 {

Unit &unit()
{
    static Unit state;
    return state;
}

void initialization()
{
    finalization();
    unit() = Unit();
}

void finalization()
{
    releaseForm(unit().frmPreviaRegraFiscal.data());
}

void CriaPreviaRegraFiscal()
{
    // Created once per load of the package: its close only hides it.
    launchModal(unit().frmPreviaRegraFiscal, unit().boIdCriado,
                [](TfrmPreviaRegraFiscal &form) { form.setDialogBorder(true); });
}

}  // namespace Cli_vtr80903
