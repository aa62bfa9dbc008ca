/*
 * Opens the CST per tax screen as a child window, tracked through one shared state object.
 */
#include "registries/Cli_vtr80909.h"

#include "frame/launch/Patterns.h"
#include "registries/TfrmCSTImposto.h"

using namespace frame::launch;

namespace Cli_vtr80909 {

Unit &unit()
{
    static Unit state;
    return state;
}

void initialization()
{
    // Releasing after the reset would find only a null pointer.
    finalization();
    unit() = Unit();
}

void finalization()
{
    releaseForm(unit().frmCSTImposto.data());
}

void CriaCSTImposto()
{
    launchChild(unit().frmCSTImposto, unit().boIdCriado, ChildOrder::NormalThenShow);
}

}  // namespace Cli_vtr80909
