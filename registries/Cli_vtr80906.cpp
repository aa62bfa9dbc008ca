#include "registries/Cli_vtr80906.h"

#include "frame/package/Patterns.h"
#include "registries/TfrmCadFiscCliente.h"

using namespace frame::package;

namespace Cli_vtr80906 {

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
    releaseForm(unit().frmCadFiscCliente.data());
}

void CriaCadFiscalCliente()
{
    launchChild(unit().frmCadFiscCliente, unit().boIdCriado, ChildOrder::NormalThenShow);
}

}  // namespace Cli_vtr80906
