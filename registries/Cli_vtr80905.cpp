/*
 * Opens the supplier screen as a child window and keeps its state in one static, created on first
 * use.
 */
#include "registries/Cli_vtr80905.h"

#include "frame/launch/Patterns.h"
#include "registries/TfrmCadFiscalFornecedor.h"

using namespace frame::launch;

namespace Cli_vtr80905 {

Unit &unit()
{
    static Unit state;
    return state;
}

void initialization()
{
    // Release comes first, since the reset drops the pointer to the form.
    finalization();
    unit() = Unit();
}

void finalization()
{
    releaseForm(unit().frmCadFiscalFornecedor.data());
}

void CriaCadFiscalFornecedor()
{
    launchChild(unit().frmCadFiscalFornecedor, unit().boIdCriado, ChildOrder::NormalThenShow);
}

}  // namespace Cli_vtr80905
