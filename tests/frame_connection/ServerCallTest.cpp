/*
 * Exercises the client's load and save calls against scripted server methods, checking the record
 * sets, the arguments the server received, and the messages and busy indicator shown. A load
 * replaces its target and optional copy only after a usable reply. A save sends the pending delta
 * first and the extra arguments after it; once accepted, the changes are merged, the copy is
 * refreshed and the follow-ups run, while a refusal or lost connection throws and leaves the
 * changes pending. Later tests add a message record set that is saved after the main one, using
 * its key.
 */
#include "ConnectedServer.h"
#include "FaultServer.h"

#include "frame/core/Abort.h"
#include "frame/core/RecordSet.h"
#include "frame/core/ServerCall.h"
#include "tests/support/ScriptedInteraction.h"

#include <gmock/gmock.h>

using namespace Qt::StringLiterals;
using frame::DataPacket;
using frame::FieldType;
using frame::RecordSet;
using frame::SaveOutcome;
using frame::SaveRequest;
using frame::ServerCall;
using frame::Value;
using testing::ElementsAre;
using testsupport::ScriptedInteraction;

namespace {

const QString updating = u"Atualizando dados no servidor..."_s;

// Serves both as the starting content and as the expected value when nothing may have changed, so
// altering a row here affects the name lists expected further down.
DataPacket rulesPacket()
{
    return DataPacket{{{u"CDREGRAFISC"_s, FieldType::String, 10},
                       {u"NMREGRAFISC"_s, FieldType::String, 40},
                       {u"VRALIQUOTA"_s, FieldType::Double, 0}},
                      {{u"0000000001"_s, u"Venda"_s, 18.0}, {u"0000000002"_s, u"Compra"_s, 12.0}}};
}

// Record numbers count from 1: rename(m_rules, 2, ...) changes "Compra", the second row. The
// record set stays on that row afterwards, which some tests check through recNo.
void rename(RecordSet &set, int recNo, const QString &name)
{
    set.setRecNo(recNo);
    set.edit();
    set.fieldByName(u"NMREGRAFISC")->setValue(name);
    set.post();
}

// The real server and connection, the scripted interaction service, and a rule record set
// with its comparison copy, both loaded with two rows.
class ServerCallTest : public ConnectedServer
{
protected:
    void SetUp() override
    {
        // The base fixture comes first; the record sets are then filled directly, without a server
        // call, so the call list stays empty until the test itself loads or saves.
        ConnectedServer::SetUp();
        m_rules.loadPacket(rulesPacket());
        m_aux.loadPacket(rulesPacket());
    }

    // The interaction log in short form: "on 6 text", "off", "error text".
    QStringList shown() const
    {
        QStringList out;
        for (const ScriptedInteraction::Entry &e : m_ui.log()) {
            // trimmed() removes the blank left by an empty text, so an indicator with code 6 and
            // no text reads "on 6".
            if (e.kind == ScriptedInteraction::Kind::BusyOn)
                out.append(u"on %1 %2"_s.arg(e.code).arg(e.text).trimmed());
            else if (e.kind == ScriptedInteraction::Kind::BusyOff)
                out.append(u"off"_s);
            else
                out.append(u"message "_s + e.text);
        }
        return out;
    }

    QStringList names(const RecordSet &set) const
    {
        QStringList out;
        for (const frame::Row &row : set.data().rows)
            out.append(row.at(1).toString());
        return out;
    }

    ScriptedInteraction m_ui;
    // Needs m_ui to exist already and to outlive it, hence the declaration order.
    frame::ScopedInteraction m_installed{m_ui};
    RecordSet m_rules{u"cdsRegra"_s};
    RecordSet m_aux{u"cdsAuxRegra"_s};
};

TEST_F(ServerCallTest, LoadFillsTargetAndCopy)
{
    DataPacket answer = rulesPacket();
    // The third row makes the answer differ from the content loaded by the fixture, and its null
    // rate must come through the wire still null.
    answer.rows.append({u"0000000003"_s, u"Serviço"_s, QVariant()});
    scripted::reply(u"getPadraoCFOP"_s, Value::fromPacket(answer));
    ServerCall::loadInto(m_net, m_rules, u"getPadraoCFOP"_s, {u"0000000003"_s}, 6, QString(),
                         &m_aux);
    EXPECT_EQ(m_rules.data(), answer);
    EXPECT_EQ(m_aux.data(), answer);
    EXPECT_EQ(shown(), (QStringList{u"on 6"_s, u"off"_s}));
    ASSERT_EQ(scripted::calls().size(), 1);
    EXPECT_EQ(scripted::calls().at(0).args, frame::ValueList{u"0000000003"_s});

    const Value array = Value::fromArray({Value::fromPacket(answer), Value(u"S"_s)});
    scripted::reply(u"GetRegra"_s, array);
    m_ui.clear();
    // loadValue hands the reply back as it is, here an array of a packet and a text, without
    // touching a record set. With noBusy the interaction log must stay empty.
    EXPECT_EQ(ServerCall::loadValue(m_net, u"GetRegra"_s, {u"T"_s, u""_s}, ServerCall::noBusy),
              array);
    EXPECT_TRUE(shown().isEmpty());
}

// A failed load shows why, hides the indicator and leaves both record sets as they were.
TEST_F(ServerCallTest, FailedLoadKeepsContent)
{
    // Two ways to fail: the server refuses by rule, or it answers with a text where a packet is
    // needed. In the first row the empty reply is never delivered, because the refusal takes
    // precedence.
    const struct
    {
        Value reply;
        QString refusal;
        QString message;
    } cases[] = {
        {Value(), u"Regra não encontrada."_s, u"Regra não encontrada."_s},
        {Value(u"texto"_s), QString(),
         u"O servidor de aplicação respondeu a getPadraoCFOP sem os dados esperados."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        m_ui.clear();
        // The reply goes in before the refusal because reply() lifts any refusal for the same
        // method; the other order would make the first case succeed in being answered.
        scripted::reply(u"getPadraoCFOP"_s, c.reply);
        if (!c.refusal.isEmpty())
            scripted::refuse(u"getPadraoCFOP"_s, c.refusal);
        EXPECT_THROW(ServerCall::loadInto(m_net, m_rules, u"getPadraoCFOP"_s, {u"1"_s}, 1,
                                          u"Carregando"_s, &m_aux),
                     frame::SilentAbort);
        EXPECT_EQ(m_rules.data(), rulesPacket());
        EXPECT_EQ(m_aux.data(), rulesPacket());
        // The message comes while the indicator is still on, and the indicator goes off last. The
        // exception is silent because the user has already been told.
        EXPECT_EQ(shown(),
                  (QStringList{u"on 1 Carregando"_s, u"message "_s + c.message, u"off"_s}));
    }
}

TEST_F(ServerCallTest, SaveWithNothingPendingMakesNoCall)
{
    for (const bool auxOnlyWhenSent : {false, true}) {
        SCOPED_TRACE(auxOnlyWhenSent);
        m_ui.clear();
        // Emptying the copy makes a refresh visible: it ends with 2 rows if the save copied the
        // main set, and stays at 0 if auxOnlyWhenSent held it back.
        m_aux.loadPacket(DataPacket{rulesPacket().fields, {}});
        int followUps = 0;
        SaveRequest request{u"SetRegra"_s, {}, updating};
        request.aux = &m_aux;
        request.auxOnlyWhenSent = auxOnlyWhenSent;
        // Follow-ups run even when nothing was pending; sent is what tells them that no call was
        // made.
        request.followUps = [&](const SaveOutcome &outcome) {
            EXPECT_FALSE(outcome.sent);
            ++followUps;
        };
        ServerCall::save(m_net, m_rules, request);
        EXPECT_EQ(followUps, 1);
        EXPECT_EQ(m_aux.recordCount(), auxOnlyWhenSent ? 0 : 2);
        EXPECT_EQ(shown(), (QStringList{u"on 6 "_s + updating, u"off"_s}));
    }
    EXPECT_TRUE(scripted::calls().isEmpty());
}

TEST_F(ServerCallTest, SaveSendsDeltaFirstAndReturnsTheKey)
{
    rename(m_rules, 2, u"Compra interestadual"_s);
    // Taken before the save, because the accepted change is merged and the delta would then be
    // empty.
    const frame::DeltaPacket pending = m_rules.delta();
    scripted::reply(u"SetImpostoNCM"_s, Value(u"42"_s));
    SaveRequest request{u"SetImpostoNCM"_s, {u"CDCLASFISC|"_s}, updating, true, &m_aux};
    // Filled inside the follow-up to prove that the key "42" is already available there, not just
    // in the returned outcome.
    QString keySeen;
    request.followUps = [&](const SaveOutcome &outcome) {
        keySeen = outcome.key;
        EXPECT_EQ(m_ui.busyDepth(), 1);  // follow-ups run behind the indicator
        EXPECT_EQ(m_rules.changeCount(), 0);
    };
    const SaveOutcome outcome = ServerCall::save(m_net, m_rules, request);
    EXPECT_TRUE(outcome.sent);
    EXPECT_EQ(outcome.key, u"42"_s);
    EXPECT_EQ(keySeen, u"42"_s);
    ASSERT_EQ(scripted::calls().size(), 1);
    // The delta is the first argument and the request's own arguments follow it, so a server
    // method reads its extra values from the second position on.
    EXPECT_EQ(scripted::calls().at(0).args,
              (frame::ValueList{Value::fromDelta(pending), Value(u"CDCLASFISC|"_s)}));
    EXPECT_EQ(m_rules.changeCount(), 0);
    EXPECT_EQ(names(m_aux), (QStringList{u"Venda"_s, u"Compra interestadual"_s}));
    EXPECT_EQ(m_ui.busyDepth(), 0);
}

// A refused change stays pending as the user left it, and goes again with the next save.
TEST_F(ServerCallTest, RefusedSaveKeepsTheChangeForTheNextSave)
{
    rename(m_rules, 1, u"Venda recusada"_s);
    scripted::refuse(u"SetRegra"_s, u"Regra ativa não pode ser alterada."_s);
    bool followedUp = false;
    SaveRequest request{u"SetRegra"_s, {}, updating, false, &m_aux};
    request.followUps = [&](const SaveOutcome &) { followedUp = true; };
    EXPECT_THROW(ServerCall::save(m_net, m_rules, request), frame::SilentAbort);
    EXPECT_FALSE(followedUp);
    EXPECT_EQ(m_rules.changeCount(), 1);
    // The record set must not move off the refused row, so the user is still looking at the change
    // that failed.
    EXPECT_EQ(m_rules.recNo(), 1);
    EXPECT_EQ(m_rules.fieldText(u"NMREGRAFISC"_s), u"Venda recusada"_s);
    EXPECT_EQ(m_aux.data(), rulesPacket());
    EXPECT_EQ(shown(), (QStringList{u"on 6 "_s + updating,
                                    u"message Regra ativa não pode ser alterada."_s, u"off"_s}));

    // Lifts the refusal as well as setting an answer, so the same request can now pass.
    scripted::reply(u"SetRegra"_s, Value());
    rename(m_rules, 2, u"Compra nova"_s);
    ServerCall::save(m_net, m_rules, request);
    // Two calls, because the refused one was recorded too. The second carries both changes: row 1
    // left over from the refusal and row 2 renamed since.
    ASSERT_EQ(scripted::calls().size(), 2);
    EXPECT_EQ(scripted::calls().at(1).args.at(0).toDelta().changes.size(), 2);
    EXPECT_EQ(m_rules.changeCount(), 0);
    EXPECT_EQ(names(m_aux), (QStringList{u"Venda recusada"_s, u"Compra nova"_s}));
}

TEST_F(ServerCallTest, ServerDyingMidSaveKeepsTheChange)
{
    FaultServer dying(FaultServer::Mode::CloseOnCall);
    // The settings must point at the dying server before connect. A connection of its own is used
    // because the fixture's m_net belongs to the other server.
    pointAt(dying.port(), QString());
    frame::NetConnection net;
    net.connect();
    rename(m_rules, 2, u"Compra alterada"_s);
    EXPECT_THROW(ServerCall::save(net, m_rules, SaveRequest{u"SetRegra"_s, {}, updating}),
                 frame::ConnectionError);
    // Exactly one call: a save whose outcome is unknown is not repeated automatically, since the
    // server might have stored it already.
    EXPECT_EQ(dying.callsReceived(), 1);
    EXPECT_EQ(m_rules.changeCount(), 1);
    EXPECT_EQ(m_rules.recNo(), 2);
    EXPECT_EQ(m_rules.state(), u"browse"_s);
    EXPECT_EQ(names(m_rules), (QStringList{u"Venda"_s, u"Compra alterada"_s}));
    // Unlike a refusal, a lost connection shows no message here; the ConnectionError itself
    // reaches the caller, and only the indicator is cleaned up.
    EXPECT_EQ(shown(), (QStringList{u"on 6 "_s + updating, u"off"_s}));
}

TEST_F(ServerCallTest, FailedConnectHidesTheIndicator)
{
    // Nothing listens on this port, so connect fails at once and the indicator has to be hidden on
    // the way out.
    pointAt(closedPort(), QString());
    frame::NetConnection net;
    EXPECT_THROW(ServerCall::connect(net), frame::ConnectionError);
    EXPECT_FALSE(net.connected());
    EXPECT_EQ(shown(), (QStringList{u"on 0"_s, u"off"_s}));
}

// Adds a message record set to the main one. request() ties them together: the detail in m_rules
// is saved first, and the messages then travel with the key that save returned or, when no detail
// was pending, with the current key.
class SaveWithMessagesTest : public ServerCallTest
{
protected:
    void SetUp() override
    {
        ServerCallTest::SetUp();
        // Fields without rows, so each message a test appends is a pending insert and nothing else
        // is in the delta.
        m_messages.loadPacket(DataPacket{{{u"CDMENSAGEM"_s, FieldType::String, 3}}, {}});
    }

    void addMessage(const QString &code)
    {
        m_messages.append();
        m_messages.fieldByName(u"CDMENSAGEM")->setValue(code);
        m_messages.post();
    }

    // The result points at m_aux and m_messages, so it is meant for use within the test that owns
    // the fixture.
    SaveRequest request()
    {
        SaveRequest r{u"SetImpostoPadrao"_s, {}, updating, true, &m_aux};
        r.messages.messages = &m_messages;
        r.messages.method = u"SetMsgImpPad"_s;
        // Receives the key once it is known and builds the arguments that follow the message
        // delta; the key goes last.
        r.messages.args = [](const QString &key) {
            return frame::ValueList{u"0000000001"_s, u"01"_s, key};
        };
        r.messages.currentKey = [] { return u"5"_s; };
        return r;
    }

    RecordSet m_messages{u"cdsMensagem"_s};
};

TEST_F(SaveWithMessagesTest, MessagesGoWithTheDetailKey)
{
    scripted::reply(u"SetImpostoPadrao"_s, Value(u"7"_s));
    scripted::reply(u"SetMsgImpPad"_s, Value(u"1"_s));
    // With a detail pending, its save answers "7" and the messages carry "7". Without one, that
    // call is skipped and the messages carry "5" from currentKey.
    const struct
    {
        bool detailPending;
        QStringList methods;
        QString key;
    } cases[] = {
        {true, {u"SetImpostoPadrao"_s, u"SetMsgImpPad"_s}, u"7"_s},
        {false, {u"SetMsgImpPad"_s}, u"5"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.detailPending);
        // Clears the calls of the previous case so the method list starts empty. It drops the
        // replies as well, so the key reply has to be set again.
        scripted::reset();
        scripted::reply(u"SetImpostoPadrao"_s, Value(u"7"_s));
        if (c.detailPending)
            rename(m_rules, 1, u"Venda %1"_s.arg(c.key));
        addMessage(u"00"_s + c.key);
        // Captured before the save merges the messages. The second case holds only "005", as "007"
        // was merged in the first.
        const frame::DeltaPacket messages = m_messages.delta();
        int merges = 0;
        SaveRequest r = request();
        r.messages.afterMerge = [&] { ++merges; };
        const SaveOutcome outcome = ServerCall::save(m_net, m_rules, r);
        EXPECT_EQ(outcome.sent, c.detailPending);
        EXPECT_TRUE(outcome.messagesSent);
        // The merge callback runs once per save, whether or not the detail was sent.
        EXPECT_EQ(merges, 1);
        const QList<scripted::Call> calls = scripted::calls();
        QStringList methods;
        for (const scripted::Call &call : calls)
            methods.append(call.method);
        EXPECT_EQ(methods, c.methods);
        EXPECT_EQ(calls.last().args,
                  (frame::ValueList{Value::fromDelta(messages), u"0000000001"_s, u"01"_s, c.key}));
        EXPECT_EQ(m_rules.changeCount() + m_messages.changeCount(), 0);
    }
}

// The detail is stored once its own save is accepted: a refused message save leaves only
// the messages pending, so the detail is not sent (and inserted) a second time.
TEST_F(SaveWithMessagesTest, RefusedMessagesLeaveTheSavedDetailMerged)
{
    scripted::reply(u"SetImpostoPadrao"_s, Value(u"7"_s));
    scripted::refuse(u"SetMsgImpPad"_s, u"Mensagem inativa."_s);
    rename(m_rules, 2, u"Compra com mensagem"_s);
    addMessage(u"001"_s);
    // The first call is accepted and the second refused, so the save as a whole still throws.
    EXPECT_THROW(ServerCall::save(m_net, m_rules, request()), frame::SilentAbort);
    EXPECT_EQ(m_rules.changeCount(), 0);
    EXPECT_EQ(m_messages.changeCount(), 1);
    // The copy already shows the new detail: its refresh does not wait for the messages to be
    // accepted.
    EXPECT_EQ(names(m_aux), (QStringList{u"Venda"_s, u"Compra com mensagem"_s}));
    EXPECT_EQ(m_ui.busyDepth(), 0);
    EXPECT_THAT(m_ui.texts(), ElementsAre(u"Mensagem inativa."_s));
}

}  // namespace
