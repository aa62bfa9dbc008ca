/*
 * Opens the Simples Nacional rates screen modally, with no extra work in the launch callback.
 */
#include "registries/Cli_vtr80915.h"

#include "frame/launch/Patterns.h"
#include "registries/TfrmAliqSimpNac.h"

using namespace frame::launch;

namespace Cli_vtr80915 {

Unit &unit()
{
    static Unit state;
    return state;
}

void initialization()
{
    // The form is released while the state still points to it.
    finalization();
    unit() = Unit();
}

void finalization()
{
    releaseForm(unit().frmAliqSimpNac.data());
}

void CriaAliqSimpNac()
{
    launchModal(unit().frmAliqSimpNac, unit().boIdCriado, [](TfrmAliqSimpNac &) {});
}

}  // namespace Cli_vtr80915
