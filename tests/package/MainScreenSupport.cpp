/*
 * Opens the main screen for the tests and waits until its first activation, with the filter dialog
 * it brings, is over.
 */
#include "MainScreenSupport.h"

#include "frame/widgets/MaskEdit.h"
#include "package/Exports.h"
#include "rules/Cli_vtr80900.h"
#include "rules/TfrmFiltroRegraFiscal.h"
#include "rules/TfrmParamFiscCent.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

TfrmParamFiscCent *openMainScreen(testsupport::ScriptedInteraction &interaction,
                                  const QString &taxCode)
{
    // Queued before IniProc, because the activation shows the filter. The code is captured by
    // copy, as the callback may run after this function gave up waiting.
    interaction.answerModal([taxCode](QWidget *form) {
        auto *filter = qobject_cast<TfrmFiltroRegraFiscal *>(form);
        if (!filter)
            return -1;
        filter->edtCdImposto->setText(taxCode);
        filter->sbtConfirma->click();
        return 1;
    });
    IniProc();
    TfrmParamFiscCent *form = Cli_vtr80900::unit().frmParamFiscCent;
    if (!form)
        return nullptr;
    // The first activation arrives through the event loop.
    const bool activated = QTest::qWaitFor([form] { return !form->firstActivationPending(); });
    return activated ? form : nullptr;
}
