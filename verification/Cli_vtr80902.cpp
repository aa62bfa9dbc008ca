/*
 * Opens the rule verification screen modally and keeps one instance at a time, tracked by a
 * pointer and a flag in the unit state; the screen's close handler resets the flag.
 */
#include "verification/Cli_vtr80902.h"

#include "frame/launch/Patterns.h"
#include "verification/TfrmVerificaRegraFiscal.h"

using namespace frame::launch;

namespace Cli_vtr80902 {

Unit &unit()
{
    static Unit state;
    return state;
}

void initialization()
{
    // Releasing comes first, since the reset clears the unit's pointer to the screen.
    finalization();
    unit() = Unit();
}

void finalization()
{
    releaseForm(unit().frmVerificaRegraFiscal.data());
}

void CriaVerifRegraFiscal()
{
    WaitCursor wait;
    Unit &u = unit();
    if (!isAlive(u.boIdCriado, u.frmVerificaRegraFiscal)) {
        ensureCreated(u.frmVerificaRegraFiscal, u.boIdCriado);
        u.frmVerificaRegraFiscal->setDialogBorder(true);
        showModal(u.frmVerificaRegraFiscal);
    }
    // The screen may already be gone after the modal run.
    if (u.frmVerificaRegraFiscal)
        setWindowStateNormal(u.frmVerificaRegraFiscal);
}

}  // namespace Cli_vtr80902
