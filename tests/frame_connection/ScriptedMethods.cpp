/*
 * Supplies server method bodies whose results a test sets in advance. One handler, answer, stands
 * behind each registered name and consults a script shared by the whole process; the test fills
 * that script and reads the recorded calls from it. Because the script outlives a single test,
 * reset has to run between tests that must not see each other's replies.
 */
#include "ScriptedMethods.h"

#include "server/errors/Errors.h"
#include "server/rpc/MethodContext.h"

#include <QHash>
#include <QMutex>

using namespace Qt::StringLiterals;

namespace scripted {

namespace {

// The mutex covers all three containers, since the server and the test may use them from different
// threads.
struct Script
{
    QMutex mutex;
    QList<Call> calls;
    QHash<QString, frame::Value> replies;
    QHash<QString, QString> refusals;
};

Script &script()
{
    static Script s;
    return s;
}

frame::Value answer(server::MethodContext &context)
{
    Script &s = script();
    QMutexLocker lock(&s.mutex);
    s.calls.append(Call{context.method, context.args});
    // A refusal wins over a reply for the same method. The call is already recorded by now, so
    // refused calls count in calls() too.
    if (s.refusals.contains(context.method))
        throw server::RuleError(s.refusals.value(context.method));
    if (s.replies.contains(context.method))
        return s.replies.value(context.method);
    return frame::Value::fromArray(context.args);
}

}  // namespace

void reset()
{
    Script &s = script();
    QMutexLocker lock(&s.mutex);
    s.calls.clear();
    s.replies.clear();
    s.refusals.clear();
}

QList<Call> calls()
{
    QMutexLocker lock(&script().mutex);
    return script().calls;
}

void reply(const QString &method, const frame::Value &value)
{
    QMutexLocker lock(&script().mutex);
    // Without this a refusal set earlier would keep hiding the new reply.
    script().refusals.remove(method);
    script().replies.insert(method, value);
}

void refuse(const QString &method, const QString &text)
{
    QMutexLocker lock(&script().mutex);
    script().refusals.insert(method, text);
}

server::MethodTable table()
{
    server::MethodTable methods;
    for (const QString &name :
         {u"getAliquotaCST"_s, u"ConsultaRegraFiscal"_s, u"SetRegra"_s, u"GetRegra"_s,
          u"getPadraoCFOP"_s, u"SetImpostoNCM"_s, u"SetImpostoPadrao"_s, u"SetMsgImpPad"_s})
        methods.implement(name, &answer);
    return methods;
}

}  // namespace scripted
