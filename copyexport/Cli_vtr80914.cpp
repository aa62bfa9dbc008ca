/*
 * Keeps the message editor's shared state in a function-local static and opens the editor modally.
 * The context code must be stored before the form is created, because the form's constructor reads
 * it.
 */
#include "copyexport/Cli_vtr80914.h"

#include "copyexport/TfrmMsgRegraFisc.h"
#include "frame/launch/Patterns.h"

using namespace frame::launch;

namespace Cli_vtr80914 {

Unit &unit()
{
    static Unit state;
    return state;
}

void initialization()
{
    // The old form is released first, since the fresh Unit drops the pointer to it.
    finalization();
    unit() = Unit();
}

void finalization()
{
    releaseForm(unit().frmMsgRegraFisc.data());
}

void CriaMsgRegraFisc(const QString &contextCode)
{
    WaitCursor wait;
    Unit &u = unit();
    u.stTela = contextCode;
    TfrmMsgRegraFisc *form = ensureCreated(u.frmMsgRegraFisc, u.boIdCriado);
    // This screen is shown first and set to normal afterwards.
    showModal(form);
    // Closing can free the form, and the QPointer is then null.
    if (u.frmMsgRegraFisc)
        setWindowStateNormal(u.frmMsgRegraFisc);
}

}  // namespace Cli_vtr80914
