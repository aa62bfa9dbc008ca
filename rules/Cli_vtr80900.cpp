/*
 * Opens the main screen as a child window and holds the state other screens share with it.
 */
#include "rules/Cli_vtr80900.h"

#include "frame/launch/Patterns.h"
#include "rules/TfrmParamFiscCent.h"

using namespace frame::launch;

namespace Cli_vtr80900 {

Unit &unit()
{
    static Unit state;
    return state;
}

void initialization()
{
    // The form is released before its pointer is overwritten.
    finalization();
    unit() = Unit();
}

void finalization()
{
    releaseForm(unit().frmParamFiscCent.data());
}

void CriaParamFiscCent()
{
    launchChild(unit().frmParamFiscCent, unit().boStCriado, ChildOrder::ShowThenNormal);
}

}  // namespace Cli_vtr80900
