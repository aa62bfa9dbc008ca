/*
 * Opens the automatic rule copy screen as a new modal form under a wait cursor, with its window
 * state set to normal.
 */
#include "copyexport/Cli_vtr80912.h"

#include "copyexport/TfrmCadAutoRegraFiscal.h"
#include "frame/launch/Patterns.h"

using namespace frame::launch;

namespace Cli_vtr80912 {

void initialization() {}

void finalization() {}

void CriaCadAuto()
{
    WaitCursor wait;
    launchNewModal<TfrmCadAutoRegraFiscal>(
        [](TfrmCadAutoRegraFiscal &) {},
        [](TfrmCadAutoRegraFiscal &form) { setWindowStateNormal(&form); });
}

}  // namespace Cli_vtr80912
