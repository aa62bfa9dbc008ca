#include "verification/Cli_vtr80910.h"

#include "frame/launch/Patterns.h"
#include "verification/TfrmErroRegraFiscal.h"

using namespace frame::launch;

namespace Cli_vtr80910 {

void initialization() {}

void finalization() {}

void CriaErroRegraFiscal()
{
    // Unlike the other launchers it leaves the cursor alone.
    launchNewModal<TfrmErroRegraFiscal>(
        [](TfrmErroRegraFiscal &form) { form.setErrorText(form.msg(QStringLiteral("Oper_bloq"))); },
        [](TfrmErroRegraFiscal &) {});
}

}  // namespace Cli_vtr80910
