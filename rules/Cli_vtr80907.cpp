/*
 * Shows the rule filter modally, creating the form when none exists and using the same one again
 * on later launches.
 */
#include "rules/Cli_vtr80907.h"

#include "frame/launch/Patterns.h"
#include "rules/TfrmFiltroRegraFiscal.h"

using namespace frame::launch;

namespace Cli_vtr80907 {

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
    releaseForm(unit().frmFiltroRegraFiscal.data());
}

void CriaFiltroRegraFiscal()
{
    WaitCursor wait;
    Unit &u = unit();
    if (!u.boFiltroCriado) {
        // A form that already exists is kept even while the flag is false, so no second one is
        // created.
        if (!u.frmFiltroRegraFiscal)
            u.frmFiltroRegraFiscal = frame::FormBase::create<TfrmFiltroRegraFiscal>();
        u.boFiltroCriado = true;
    }
    showModal(u.frmFiltroRegraFiscal);
}

}  // namespace Cli_vtr80907
