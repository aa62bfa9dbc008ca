/*
 * Launches a new error screen each time, with its text taken from the screen's own catalogue and,
 * if the caller has one, a list of errors.
 */
#include "verification/Cli_vtr80910.h"

#include "frame/core/RecordSet.h"
#include "frame/launch/Patterns.h"
#include "verification/TfrmErroRegraFiscal.h"

using namespace frame::launch;

namespace Cli_vtr80910 {

// Nothing to prepare or release, as no instance is kept between launches.
void initialization() {}

void finalization() {}

namespace {

void showErrors(const frame::RecordSet *errors)
{
    // Unlike the other launchers it leaves the cursor alone.
    launchNewModal<TfrmErroRegraFiscal>(
        [errors](TfrmErroRegraFiscal &form) {
            form.setErrorText(form.msg(QStringLiteral("Oper_bloq")));
            // A null pointer stands for no list and leaves the grid empty.
            if (errors)
                form.setErrorList(*errors);
        },
        [](TfrmErroRegraFiscal &) {});
}

}  // namespace

void CriaErroRegraFiscal(const frame::RecordSet &errors)
{
    showErrors(&errors);
}

void CriaErroRegraFiscal()
{
    showErrors(nullptr);
}

}  // namespace Cli_vtr80910
