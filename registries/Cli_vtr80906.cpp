/*
 * Opens the customer screen as a child window, with its pointer and flag held in one static
 * object.
 */
#include "registries/Cli_vtr80906.h"

#include "frame/launch/Patterns.h"
#include "registries/TfrmCadFiscCliente.h"

using namespace frame::launch;

namespace Cli_vtr80906 {

Unit &unit()
{
    static Unit state;
    return state;
}

void initialization()
{
    // An open form must go before the reset loses its pointer.
    finalization();
    unit() = Unit();
}

void finalization()
{
    releaseForm(unit().frmCadFiscCliente.data());
}

void CriaCadFiscalCliente()
{
    launchChild(unit().frmCadFiscCliente, unit().boIdCriado, ChildOrder::NormalThenShow);
}

}  // namespace Cli_vtr80906
