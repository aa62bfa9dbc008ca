/*
 * Keeps one rule under control after it was switched from active to inactive, and offers to
 * activate it again before the user leaves it. The state lives in the shared Cli_vtr80900 unit:
 * AtualizaStatusRegra sets it, ControleAtivacao reads it and endControl clears it.
 * btnAtivaRegraClick asks the server for errors first and posts the flag as S when there are none;
 * undoFailedActivation takes the flag back if that post throws.
 */
#include "rules/RuleActivation.h"

#include "rules/Cli_vtr80900.h"
#include "verification/Cli_vtr80910.h"

#include "frame/core/Abort.h"
#include "frame/core/Lookups.h"
#include "frame/core/MensErro.h"
#include "frame/core/Messages.h"
#include "frame/core/MsgCodes.h"
#include "frame/core/RecordSet.h"
#include "frame/core/ServerCall.h"

#include <QScopeGuard>

namespace rules {

using frame::RecordSet;

namespace {

// Resets the switch and the rule code together, since ControleAtivacao tests both.
void endControl()
{
    Cli_vtr80900::Unit &unit = Cli_vtr80900::unit();
    unit.stControlaAtivacao = QStringLiteral("N");
    unit.stRegraControlada = Cli_vtr80900::kNoControlledRule;
}

}  // namespace

RuleActivation::RuleActivation(Parts parts) : m_parts(std::move(parts)) {}

QString RuleActivation::currentRule() const
{
    return m_parts.rules->fieldByName(u"CDREGRAFISC")->asString();
}

void RuleActivation::AtualizaStatusRegra()
{
    RecordSet &rules = *m_parts.rules;
    if (rules.isEmpty() || rules.fieldByName(u"IDATIVREGRAFISC")->asString() != u"S")
        return;
    // A mirror of what the saved change means: nothing of it goes to the server.
    const RecordSet::DetachedHandlers detached(rules);
    Cli_vtr80900::Unit &unit = Cli_vtr80900::unit();
    unit.stControlaAtivacao = QStringLiteral("S");
    unit.stRegraControlada = currentRule();
    rules.edit();
    rules.fieldByName(u"IDATIVREGRAFISC")->setAsString(QStringLiteral("N"));
    rules.post();
    // Folds the posted N into the stored data, so it does not stay behind as a pending change for
    // a later save to send.
    rules.mergeChangeLog();
    frame::MensErro(m_parts.messages->Msg(QStringLiteral("Regra_Desativada")), false);
    m_parts.showRuleState();
}

void RuleActivation::btnAtivaRegraClick()
{
    RecordSet &rules = *m_parts.rules;
    if (rules.isEmpty())
        return;
    frame::ServerCall::loadInto(
        *m_parts.net, *m_parts.errors, QStringLiteral("getConsultaErroRegra"),
        {frame::Value(currentRule())}, 6, m_parts.messages->Msg(QStringLiteral("Validando")));
    // A single row is enough to stop here: the rule's flag has not been touched yet and the
    // control stays as it was.
    if (!m_parts.errors->isEmpty()) {
        Cli_vtr80910::CriaErroRegraFiscal(*m_parts.errors);
        return;
    }
    Cli_vtr80900::Unit &unit = Cli_vtr80900::unit();
    frame::Field &active = *rules.fieldByName(u"IDATIVREGRAFISC");
    // These three values must be read before edit() below; afterwards the user's own editing and
    // pending changes could not be told from the activation's.
    const bool wasEditing = rules.isEditing();
    const QString activeBefore = active.asString();
    const int pendingBefore = rules.changeCountValue();
    bool posted = false;
    // The flag only spares the save inside this post the status refresh; it must not
    // outlive the post whatever happens to it.
    const auto clearFlag = qScopeGuard([&] {
        unit.boAtvivaRegra = false;
        if (!posted)
            undoFailedActivation(wasEditing, activeBefore, pendingBefore);
    });
    rules.edit();
    unit.boAtvivaRegra = true;
    active.setAsString(QStringLiteral("S"));
    rules.post();
    // Reached only when post() returned, so an exception from edit() or post() leaves it false and
    // the guard undoes the activation.
    posted = true;
    endControl();
}

bool RuleActivation::ControleAtivacao()
{
    const Cli_vtr80900::Unit &unit = Cli_vtr80900::unit();
    // Leaving is free unless the controlled rule is the current one. With rule 10 under control
    // and rule 20 current, no question is asked.
    if (unit.stControlaAtivacao != u"S" || m_parts.rules->isEmpty() ||
        unit.stRegraControlada != currentRule())
        return true;
    const frame::Messages &msg = *m_parts.messages;
    const QStringList buttons{msg.Msg(QStringLiteral("Ativar")),
                              msg.Msg(QStringLiteral("N_Ativar"))};
    const int answer = frame::MsgAlertEx(msg.Msg(QStringLiteral("Alerta")), frame::MsgType::Warning,
                                         buttons, 1, 1, 0, 0);
    // 10 is the first button, Ativar, and 11 the second, N_Ativar. Any other answer falls through
    // to false and keeps the rule under control.
    if (answer == 10) {
        btnAtivaRegraClick();
        // The activation ends the control itself only after a successful post; this call covers
        // the case where it showed the error list instead.
        endControl();
        return true;
    }
    if (answer == 11) {
        endControl();
        return true;
    }
    return false;
}

void RuleActivation::beforeLeavingRule()
{
    if (!ControleAtivacao())
        throw frame::SilentAbort();
    endControl();
}

// The activation's post was refused, by a check or by the server: the rule must not show
// an activation that is stored nowhere. What the user had typed before stays.
void RuleActivation::undoFailedActivation(bool wasEditing, const QString &activeBefore,
                                          int pendingBefore)
{
    RecordSet &rules = *m_parts.rules;
    try {
        const RecordSet::DetachedHandlers detached(rules);
        // Still editing means the post did not complete. An edit the user had begun stays open and
        // gets just the old flag back; one begun by the activation is cancelled whole.
        if (rules.isEditing()) {
            if (wasEditing)
                rules.fieldByName(u"IDATIVREGRAFISC")->setAsString(activeBefore);
            else
                rules.cancel();
        } else if (!wasEditing && pendingBefore == 0) {
            rules.cancelUpdates();  // only the activation was pending
        } else {
            // The row was posted together with other changes. With two changes pending before,
            // cancelUpdates() would lose them too, so only the flag is written back.
            rules.edit();
            rules.fieldByName(u"IDATIVREGRAFISC")->setAsString(activeBefore);
            rules.post();
        }
    } catch (const std::exception &e) {
        qWarning("cdsRegra: %s", e.what());  // runs while an abort unwinds: never throw
    }
}

}  // namespace rules
