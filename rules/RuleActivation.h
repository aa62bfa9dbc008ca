#pragma once

#include <QString>

#include <functional>

namespace frame {
class Messages;
class NetConnection;
class RecordSet;
}  // namespace frame

namespace rules {

// The activation control of the rule list: a saved change to an active rule's data makes
// the rule inactive here (the status refresh), and leaving the rule or closing the screen
// asks to activate it again. Every area that saves a rule's data runs the status refresh.
class RuleActivation final
{
public:
    struct Parts
    {
        frame::NetConnection *net = nullptr;
        frame::RecordSet *rules = nullptr;   // cdsRegra
        frame::RecordSet *errors = nullptr;  // cdsConsultaErroRegraFiscal
        const frame::Messages *messages = nullptr;
        // The rule list's state-change step, run after the status refresh.
        std::function<void()> showRuleState;
    };

    explicit RuleActivation(Parts parts);

    // After a saved change: an active rule is shown inactive and put under control.
    void AtualizaStatusRegra();
    // The activation action: the server's checks, then the rule stored active, or the
    // error list.
    void btnAtivaRegraClick();
    // The prompt on leaving the rule or closing; false cancels the move or the close.
    bool ControleAtivacao();
    // Before the current rule changes: the prompt, then no rule is under control.
    void beforeLeavingRule();

private:
    QString currentRule() const;
    void undoFailedActivation(bool wasEditing, const QString &activeBefore, int pendingBefore);

    Parts m_parts;
};

}  // namespace rules
