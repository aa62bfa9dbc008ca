#include "registries/Cli_vtr80909.h"

#include "frame/package/Patterns.h"
#include "registries/TfrmCSTImposto.h"

using namespace frame::package;

namespace Cli_vtr80909 {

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
    releaseForm(unit().frmCSTImposto.data());
}

void CriaCSTImposto()
{
    launchChild(unit().frmCSTImposto, unit().boIdCriado, ChildOrder::NormalThenShow);
}

}  // namespace Cli_vtr80909
