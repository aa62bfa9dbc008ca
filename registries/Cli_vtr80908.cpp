/*
 * Opens the tax data screen as a child window and holds its state for the whole package.
 */
#include "registries/Cli_vtr80908.h"

#include "frame/launch/Patterns.h"
#include "registries/TfrmDadosFiscImposto.h"

using namespace frame::launch;

namespace Cli_vtr80908 {

Unit &unit()
{
    static Unit state;
    return state;
}

void initialization()
{
    // Once the state is replaced, the form could no longer be reached for release.
    finalization();
    unit() = Unit();
}

void finalization()
{
    releaseForm(unit().frmDadosFiscImposto.data());
}

void CriaCadFiscalImposto()
{
    launchChild(unit().frmDadosFiscImposto, unit().boIdCriado, ChildOrder::NormalThenShow);
}

}  // namespace Cli_vtr80908
