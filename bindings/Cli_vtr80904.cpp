/*
 * Launches the automatic binding screen modally under a wait cursor, with empty callbacks because
 * the form needs no values; with no state kept, loading and unloading have nothing to do.
 */
#include "bindings/Cli_vtr80904.h"

#include "bindings/TfrmCadAutomaticoVinculo.h"
#include "frame/launch/Patterns.h"

using namespace frame::launch;

namespace Cli_vtr80904 {

void initialization() {}

void finalization() {}

void CriaCadAutomaticoVinculo()
{
    WaitCursor wait;
    launchNewModal<TfrmCadAutomaticoVinculo>([](TfrmCadAutomaticoVinculo &) {},
                                             [](TfrmCadAutomaticoVinculo &) {});
}

}  // namespace Cli_vtr80904
