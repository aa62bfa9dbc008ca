#include "rules/TfrmParamFiscCent.h"

#include "rules/Cli_vtr80900.h"
#include "verification/Cli_vtr80910.h"

#include "frame/core/Abort.h"
#include "frame/core/Lookups.h"
#include "frame/core/MensErro.h"
#include "frame/core/MsgCodes.h"
#include "frame/core/RecordSet.h"
#include "frame/core/ServerCall.h"

#include <QScopeGuard>

// The activation control: an active rule whose data changed is made inactive here, and
// the user is asked to activate it again before leaving it.

using frame::RecordSet;

namespace {

QString currentRuleCode(const RecordSet &rules)
{
    return rules.fieldByName(u"CDREGRAFISC")->asString();
}

void endControl()
{
    Cli_vtr80900::Unit &unit = Cli_vtr80900::unit();
    unit.stControlaAtivacao = QStringLiteral("N");
    unit.stRegraControlada = Cli_vtr80900::kNoControlledRule;
}

}  // namespace

void TfrmParamFiscCent::AtualizaStatusRegra()
{
    if (cdsRegra->isEmpty() || cdsRegra->fieldByName(u"IDATIVREGRAFISC")->asString() != u"S")
        return;
    {
        // A mirror of what the saved change means: nothing of it goes to the server.
        const RecordSet::DetachedHandlers detached(*cdsRegra);
        Cli_vtr80900::Unit &unit = Cli_vtr80900::unit();
        unit.stControlaAtivacao = QStringLiteral("S");
        unit.stRegraControlada = currentRuleCode(*cdsRegra);
        cdsRegra->edit();
        cdsRegra->fieldByName(u"IDATIVREGRAFISC")->setAsString(QStringLiteral("N"));
        cdsRegra->post();
        cdsRegra->mergeChangeLog();
        frame::MensErro(msgPadrao.Msg(QStringLiteral("Regra_Desativada")), false);
        dtsPadraoStateChange();
    }
}

void TfrmParamFiscCent::btnAtivaRegraClick()
{
    if (cdsRegra->isEmpty())
        return;
    frame::ServerCall::loadInto(
        *netParamFiscCent, *cdsConsultaErroRegraFiscal, QStringLiteral("getConsultaErroRegra"),
        {frame::Value(currentRuleCode(*cdsRegra))}, 6, msgPadrao.Msg(QStringLiteral("Validando")));
    if (!cdsConsultaErroRegraFiscal->isEmpty()) {
        Cli_vtr80910::CriaErroRegraFiscal(*cdsConsultaErroRegraFiscal);
        return;
    }
    Cli_vtr80900::Unit &unit = Cli_vtr80900::unit();
    frame::Field &active = *cdsRegra->fieldByName(u"IDATIVREGRAFISC");
    const bool wasEditing = cdsRegra->dsState() == RecordSet::State::Edit ||
                            cdsRegra->dsState() == RecordSet::State::Insert;
    const QString activeBefore = active.asString();
    const int pendingBefore = cdsRegra->changeCountValue();
    bool posted = false;
    // The flag only spares the save inside this post the status refresh; it must not
    // outlive the post whatever happens to it.
    const auto clearFlag = qScopeGuard([&] {
        unit.boAtvivaRegra = false;
        if (!posted)
            undoFailedActivation(wasEditing, activeBefore, pendingBefore);
    });
    cdsRegra->edit();
    unit.boAtvivaRegra = true;
    active.setAsString(QStringLiteral("S"));
    cdsRegra->post();
    posted = true;
    endControl();
}

bool TfrmParamFiscCent::ControleAtivacao()
{
    const Cli_vtr80900::Unit &unit = Cli_vtr80900::unit();
    if (unit.stControlaAtivacao != u"S" || cdsRegra->isEmpty() ||
        unit.stRegraControlada != currentRuleCode(*cdsRegra))
        return true;
    const QStringList buttons{msgPadrao.Msg(QStringLiteral("Ativar")),
                              msgPadrao.Msg(QStringLiteral("N_Ativar"))};
    const int answer = frame::MsgAlertEx(msgPadrao.Msg(QStringLiteral("Alerta")),
                                         frame::MsgType::Warning, buttons, 1, 1, 0, 0);
    if (answer == 10) {
        btnAtivaRegraClick();
        endControl();
        return true;
    }
    if (answer == 11) {
        endControl();
        return true;
    }
    return false;
}

void TfrmParamFiscCent::cdsRegraBeforeScroll()
{
    if (!ControleAtivacao())
        throw frame::SilentAbort();
    endControl();
}

// The activation's post was refused, by a check or by the server: the rule must not show
// an activation that is stored nowhere. What the user had typed before stays.
void TfrmParamFiscCent::undoFailedActivation(bool wasEditing, const QString &activeBefore,
                                             int pendingBefore)
{
    try {
        const RecordSet::DetachedHandlers detached(*cdsRegra);
        if (ruleListEditing()) {
            if (wasEditing)
                cdsRegra->fieldByName(u"IDATIVREGRAFISC")->setAsString(activeBefore);
            else
                cdsRegra->cancel();
        } else if (!wasEditing && pendingBefore == 0) {
            cdsRegra->cancelUpdates();  // only the activation was pending
        } else {
            cdsRegra->edit();
            cdsRegra->fieldByName(u"IDATIVREGRAFISC")->setAsString(activeBefore);
            cdsRegra->post();
        }
    } catch (const std::exception &e) {
        qWarning("cdsRegra: %s", e.what());  // runs while an abort unwinds: never throw
    }
}
