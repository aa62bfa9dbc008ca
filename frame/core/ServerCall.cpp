/*
 * Runs the remote calls that load and save record sets, passing each answer through
 * CheckResultServ before it is used. A save sends the set's delta, merges its change log, sends
 * the pending message rows, runs the follow-ups and reloads the comparison copy, in that order. A
 * SaveOutcome carries what was sent, and the key the server returned, from one step to the next.
 * Errors travel as exceptions, so a step that throws skips the later ones while the BusyScope of
 * the block still ends.
 */
#include "frame/core/ServerCall.h"

#include "frame/core/CheckResultServ.h"
#include "frame/core/Interaction.h"
#include "frame/core/Lookups.h"
#include "frame/core/MensErro.h"
#include "frame/core/NetConnection.h"
#include "frame/core/RecordSet.h"

using namespace Qt::StringLiterals;

namespace frame {

namespace {

Value callChecked(NetConnection &net, const QString &method, const ValueList &args, int kind)
{
    return CheckResultServ(net.call(method, args), true, kind);
}

ValueList withDelta(const RecordSet &set, const ValueList &after)
{
    ValueList args{Value::fromDelta(set.delta())};
    args.append(after);
    return args;
}

void sendMessages(NetConnection &net, const MessageSave &step, SaveOutcome &outcome)
{
    RecordSet *messages = step.messages;
    if (!messages || !messages->isActive() || messages->changeCount() == 0)
        return;
    // A detail sent in this same save has its key in the outcome; when only messages were pending,
    // currentKey() supplies it. Without that callback the outcome's key is used, which is empty if
    // nothing was sent.
    const QString key = outcome.sent || !step.currentKey ? outcome.key : step.currentKey();
    callChecked(net, step.method, withDelta(*messages, step.args ? step.args(key) : ValueList()),
                CheckText);
    // Merged only after the checked call returned, so refused rows stay pending. It must come
    // before afterMerge, which may close or recreate this record set.
    messages->mergeChangeLog();
    outcome.messagesSent = true;
    if (step.afterMerge)
        step.afterMerge();
}

void refreshAux(const RecordSet &set, const SaveRequest &request, const SaveOutcome &outcome)
{
    // With nothing sent the copy is still reloaded, unless auxOnlyWhenSent asks to leave it alone.
    if (request.aux && (outcome.sent || !request.auxOnlyWhenSent))
        request.aux->loadTable(set.dataTable());
}

// Steps 2 to 4 and the message step. The record set's own change is merged as soon as the
// server accepted it: it is stored, so a refused message save must not leave it pending to
// be sent (and inserted) a second time.
SaveOutcome sendChanges(NetConnection &net, RecordSet &set, const SaveRequest &request)
{
    SaveOutcome outcome;
    if (set.changeCount() > 0) {
        const Value result = callChecked(net, request.method, withDelta(set, request.args),
                                         request.keyResult ? CheckText : CheckValue);
        if (request.keyResult)
            outcome.key = result.toString();
        set.mergeChangeLog();
        outcome.sent = true;
    }
    try {
        sendMessages(net, request.messages, outcome);
    } catch (...) {
        // The set's own change may already be stored and merged when the messages fail, so the
        // comparison copy is brought up to date before the error goes on to the screen.
        refreshAux(set, request, outcome);
        throw;
    }
    return outcome;
}

}  // namespace

void ServerCall::connect(NetConnection &net)
{
    const BusyScope busy(0, QString());
    net.connect();
}

Value ServerCall::loadValue(NetConnection &net, const QString &method, const ValueList &args,
                            int busyKind, const QString &busyText)
{
    const BusyScope busy(busyKind, busyText);
    return callChecked(net, method, args, CheckValue);
}

void ServerCall::loadInto(NetConnection &net, RecordSet &target, const QString &method,
                          const ValueList &args, int busyKind, const QString &busyText,
                          RecordSet *aux)
{
    const BusyScope busy(busyKind, busyText);
    const Value payload = callChecked(net, method, args, CheckValue);
    if (!payload.is(Value::Kind::Packet))
        MensErro(u"O servidor de aplicação respondeu a %1 sem os dados esperados."_s.arg(method),
                 true);
    target.loadTable(payload.toTable());
    if (aux)
        aux->loadTable(target.dataTable());
}

SaveOutcome ServerCall::save(NetConnection &net, RecordSet &set, const SaveRequest &request)
{
    SaveOutcome outcome;
    {
        // The inner block ends the busy indicator before the comparison copy is reloaded, while
        // the follow-ups still run behind it. If a follow-up throws, the reload after the block is
        // skipped.
        const BusyScope busy(6, request.busyText);
        outcome = sendChanges(net, set, request);
        if (request.followUps)
            request.followUps(outcome);
    }
    refreshAux(set, request, outcome);
    return outcome;
}

}  // namespace frame
