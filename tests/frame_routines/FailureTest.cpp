/*
 * Follows a failure from the place it is raised to the message the user sees. MensErro and
 * CheckResultServ show their text themselves and then throw SilentAbort, which guarded swallows
 * without a second message; other exceptions reach guarded unshown, and it shows them. guarded
 * also undoes the busy indicator and wait cursor its handler left on, and guard wraps a handler in
 * the same way for use as a Qt slot. The tests read the outcome from the scripted interaction's
 * log, where the order of entries matters.
 */
#include "frame/core/Abort.h"
#include "frame/core/CheckResultServ.h"
#include "frame/core/Dispatch.h"
#include "frame/core/Lookups.h"
#include "frame/core/MensErro.h"
#include "frame/wire/Rpc.h"
#include "tests/support/ScriptedInteraction.h"

#include <QObject>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace frame;
using testsupport::ScriptedInteraction;
using Kind = ScriptedInteraction::Kind;

namespace {

class Failures : public ::testing::Test
{
protected:
    ScriptedInteraction ui;
    // Takes a reference to ui, so ui has to be declared first and is destroyed last.
    ScopedInteraction installed{ui};

    // Reduces the log to its kinds, so a test can compare the order of events without their texts.
    QList<Kind> kinds() const
    {
        QList<Kind> out;
        for (const auto &e : ui.log())
            out.append(e.kind);
        return out;
    }
};

}  // namespace

TEST_F(Failures, MensErroShowsAnErrorAndAbortsOnlyWhenAsked)
{
    EXPECT_NO_THROW(MensErro(QStringLiteral("Só informa."), false));
    EXPECT_THROW(MensErro(QStringLiteral("Regra deve ser informada."), true), SilentAbort);
    // Both calls leave a message; the flag decides just whether an abort follows.
    ASSERT_EQ(ui.log().size(), 2);
    EXPECT_EQ(ui.texts(), QStringList({QStringLiteral("Só informa."),
                                       QStringLiteral("Regra deve ser informada.")}));
    EXPECT_EQ(ui.log().at(1).icon, Interaction::Icon::Error);
}

TEST_F(Failures, CheckResultServReturnsThePayloadByKind)
{
    const Value packet = Value::fromArray({Value(QStringLiteral("a")), Value::fromInt32(2)});
    EXPECT_EQ(CheckResultServ(ServerResult::ok(packet), true, CheckValue), packet);

    // The same kind of payload is turned into a string when CheckText is asked for: Int32 17
    // becomes "17".
    const Value key = CheckResultServ(ServerResult::ok(Value::fromInt32(17)), true, CheckText);
    EXPECT_TRUE(key.is(Value::Kind::String));
    EXPECT_EQ(key.toString(), QStringLiteral("17"));

    // A save that assigned no key answers null: read as text it is the empty key.
    const Value none = CheckResultServ(ServerResult::ok(Value()), true, CheckText);
    EXPECT_TRUE(none.is(Value::Kind::String));
    EXPECT_TRUE(none.toString().isEmpty());
    EXPECT_TRUE(ui.log().isEmpty());
}

TEST_F(Failures, CheckResultServShowsTheServerTextAndAborts)
{
    const ServerResult refused =
        ServerResult::error(1, QStringLiteral("Regra fiscal inexistente."));
    EXPECT_THROW(CheckResultServ(refused, true, CheckValue), SilentAbort);

    // Starts as a non-null value, so the null seen below must have come from the call.
    Value result = Value::fromInt32(1);
    EXPECT_NO_THROW(result = CheckResultServ(refused, false, CheckText));
    EXPECT_TRUE(result.isNull());

    // An error with no text still shows (an empty) message.
    EXPECT_THROW(CheckResultServ(ServerResult::error(1, QString()), true, CheckValue), SilentAbort);
    // Three refused calls give three messages, including the one told not to abort.
    EXPECT_EQ(ui.texts(), QStringList({refused.message, refused.message, QString()}));
}

TEST_F(Failures, DispatcherSwallowsTheSilentAbort)
{
    // Set after the aborting call, so it stays false only if MensErro really leaves the handler.
    bool after = false;
    const bool completed = guarded(QStringLiteral("cdsRegraBeforePost"), [&] {
        MensErro(QStringLiteral("Regra deve ser informada."), true);
        after = true;
    });
    // false means the handler was cut short; the empty handler at the end gives true.
    EXPECT_FALSE(completed);
    EXPECT_FALSE(after);
    EXPECT_EQ(ui.texts(), QStringList(QStringLiteral("Regra deve ser informada.")));

    EXPECT_TRUE(guarded(QStringLiteral("ok"), [] {}));
}

TEST_F(Failures, DispatcherShowsEveryOtherErrorInPortuguese)
{
    struct Row
    {
        std::function<void()> fail;
        QString expected;  // exact text, or a part of it when `exact` is false
        bool exact;
    };
    // "map::at" stands twice because its message must hold both the cause and the handler's name,
    // and a row checks one part. The thrown 42 is no std::exception and has no text, so the
    // handler's name is what can be looked for.
    const QString context = QStringLiteral("sbtConfirmarClick");
    const Row rows[] = {
        {[] { throw ConnectionError("Conexão com o servidor recusada."); },
         QStringLiteral("Conexão com o servidor recusada."), true},
        {[] { throw rpc::Error(rpc::DatabaseError, QStringLiteral("Falha ao gravar.")); },
         QStringLiteral("Falha ao gravar."), true},
        {[] { throw std::invalid_argument("\"abc\" não é um número válido."); },
         QStringLiteral("\"abc\" não é um número válido."), true},
        {[] { throw std::runtime_error("map::at"); }, QStringLiteral("map::at"), false},
        {[] { throw std::runtime_error("map::at"); }, context, false},
        {[] { throw 42; }, context, false},
    };
    for (const Row &row : rows) {
        // The interaction is shared by the rows, so the log is emptied before each one to make the
        // count of one message hold.
        ui.clear();
        EXPECT_FALSE(guarded(context, row.fail));
        const auto messages = ui.entries(Kind::Message);
        ASSERT_EQ(messages.size(), 1) << row.expected.toStdString();
        EXPECT_EQ(messages.at(0).icon, Interaction::Icon::Error);
        if (row.exact)
            EXPECT_EQ(messages.at(0).text, row.expected);
        else
            EXPECT_TRUE(messages.at(0).text.contains(row.expected))
                << messages.at(0).text.toStdString();
    }
}

TEST_F(Failures, DispatcherTakesDownTheBusyIndicatorBeforeTheError)
{
    // The handler raises the depth to 2 and sets the wait cursor, then throws with nothing
    // switched off.
    guarded(QStringLiteral("SetImpostoPadrao"), [] {
        ActiveShowAvi(nullptr, 6, QStringLiteral("Atualizando dados no servidor..."));
        ActiveShowAvi(nullptr, 1);
        Interaction::instance().setWaitCursor(true);
        throw ConnectionError("Conexão interrompida.");
    });
    EXPECT_EQ(ui.busyDepth(), 0);
    EXPECT_FALSE(ui.waitCursor());
    // Three entries from the handler, then guarded's own: two offs for the two ons, the cursor
    // reset, and the message last. A message shown earlier would come up while the indicator still
    // covered the window.
    EXPECT_EQ(kinds(), QList<Kind>({Kind::BusyOn, Kind::BusyOn, Kind::WaitCursor, Kind::BusyOff,
                                    Kind::BusyOff, Kind::WaitCursor, Kind::Message}));
    EXPECT_TRUE(ui.unexpected().isEmpty());
}

TEST_F(Failures, NestedDispatchRestoresOnlyWhatItSwitchedOn)
{
    // Starts at -1, a depth the test does not expect, so a handler that never got this far shows
    // up.
    int depthAfterInner = -1;
    guarded(QStringLiteral("outer"), [&] {
        // The depth goes 1 here, 2 in the inner handler, back to 1 when the inner guarded cleans
        // up, and 0 once the outer one ends. The inner call must count from the depth it found,
        // not from zero.
        const BusyScope busy(6);
        guarded(QStringLiteral("inner"), [] {
            ActiveShowAvi(nullptr, 6);
            throw SilentAbort();
        });
        depthAfterInner = ui.busyDepth();
    });
    EXPECT_EQ(depthAfterInner, 1);  // the outer handler's indicator stays up
    EXPECT_EQ(ui.busyDepth(), 0);
    EXPECT_TRUE(ui.unexpected().isEmpty());  // no off without an on

    // A handler that ends normally but forgot its indicator is cleaned up as well.
    EXPECT_TRUE(guarded(QStringLiteral("forgetful"), [] { ActiveShowAvi(nullptr, 6); }));
    EXPECT_EQ(ui.busyDepth(), 0);
}

TEST_F(Failures, GuardedSlotsKeepExceptionsOutOfSignalDelivery)
{
    QObject sender;
    QString seen;
    // Both slots hang on the same signal and run in the order they were connected. The first
    // aborts, so the second is reached only if its exception stays inside guard.
    QObject::connect(&sender, &QObject::objectNameChanged,
                     guard(QStringLiteral("withArgument"), [&](const QString &name) {
                         seen = name;
                         MensErro(QStringLiteral("Abortado."), true);
                     }));
    QObject::connect(
        &sender, &QObject::objectNameChanged,
        guard(QStringLiteral("withoutArgument"), [] { throw std::runtime_error("falhou"); }));

    // setObjectName emits the signal directly, so an exception escaping a slot would surface in
    // this call.
    EXPECT_NO_THROW(sender.setObjectName(QStringLiteral("cdsRegra")));
    EXPECT_EQ(seen, QStringLiteral("cdsRegra"));
    ASSERT_EQ(ui.texts().size(), 2);
    // MensErro's text comes first and alone; the runtime_error adds the second message, which
    // names its handler.
    EXPECT_EQ(ui.texts().at(0), QStringLiteral("Abortado."));
    EXPECT_TRUE(ui.texts().at(1).contains(QStringLiteral("withoutArgument")));
}
