/*
 * Drives NetConnection against the real server in process to check that values, server errors and
 * a refused token reach the caller as they should. The fixture opens m_net before each test, and
 * scripted sets what a method answers: a fixed reply or a refusal. The round-trip test relies on
 * methods without either giving back their arguments as an array. An error answered by a method or
 * by the call check is a returned result, while a wrong token throws a ConnectionError.
 */
#include "ConnectedServer.h"
#include "ConnectionErrorText.h"

#include <gmock/gmock.h>

using namespace Qt::StringLiterals;
using frame::DataPacket;
using frame::DeltaPacket;
using frame::FieldType;
using frame::Value;
using frame::ValueList;
using testing::HasSubstr;
using testing::Not;

namespace {

using NetConnectionServerTest = ConnectedServer;

// The 250 ms make a loss of fractions of a second show up in the comparisons.
const QDateTime noon(QDate(2026, 1, 31), QTime(12, 30, 15, 250));

DeltaPacket sampleDelta()
{
    DeltaPacket delta;
    delta.fields = {{u"CDREGRAFISC"_s, FieldType::String, 10},
                    {u"DTVALREGRAFISC"_s, FieldType::DateTime, 0},
                    {u"VRALIQUOTA"_s, FieldType::Double, 0}};
    // Each change gives the old values, then the new ones: an insert has no old row and a delete
    // no new one. The update has a null on either side, the date before and the rate after.
    delta.changes = {
        {frame::ChangeOp::Insert, {}, {u"0000000003"_s, noon, 18.0}},
        {frame::ChangeOp::Update,
         {u"0000000001"_s, QVariant(), 7.5},
         {u"0000000001"_s, noon, QVariant()}},
        {frame::ChangeOp::Delete, {u"0000000002"_s, noon, 0.1}, {}},
    };
    return delta;
}

// The arguments come back as the server read them, kind for kind, and results of every
// kind reach the caller intact.
TEST_F(NetConnectionServerTest, EveryValueKindRoundTrips)
{
    // The text mixes accents, both kinds of quotes, a line break and an emoji, which takes two
    // UTF-16 units in a QString, to try escaping and encoding.
    const ValueList rateAsInt{u"01"_s, u"Ação 'quoted' \"x\"\n€ 😀"_s, Value::fromInt32(0)};
    // 5.0 has no fraction, the case where a double is most easily mistaken for an integer on the
    // way.
    const ValueList rateAsDouble{u""_s, u"00"_s, Value::fromDouble(5.0)};
    ValueList consulta;
    for (int i = 0; i < 15; ++i)
        consulta.append(Value(u"arg%1"_s.arg(i)));
    consulta[7] = Value::fromDateTime(noon);
    consulta[13] = Value::fromDouble(-1234.5678);
    ValueList emptyDate = consulta;
    // An invalid date in a DateTime value, to be kept apart from a plain null.
    emptyDate[7] = Value::fromDateTime(QDateTime());
    const ValueList delta{Value::fromDelta(sampleDelta())};
    const struct
    {
        QString method;
        ValueList args;
    } echoes[] = {{u"getAliquotaCST"_s, rateAsInt},
                  {u"getAliquotaCST"_s, rateAsDouble},
                  {u"ConsultaRegraFiscal"_s, consulta},
                  {u"ConsultaRegraFiscal"_s, emptyDate},
                  {u"SetRegra"_s, delta}};
    for (const auto &echo : echoes) {
        SCOPED_TRACE(echo.method.toStdString());
        const frame::ServerResult result = m_net.call(echo.method, echo.args);
        ASSERT_FALSE(result.isError) << result.message.toStdString();
        EXPECT_EQ(result.value, Value::fromArray(echo.args));
    }

    DataPacket packet;
    packet.fields = sampleDelta().fields;
    packet.rows = {{u"0000000001"_s, noon, 18.25}, {u""_s, QVariant(), QVariant()}};
    // A null stands next to an empty text on purpose: the checks on items 1 and 2 below fail if
    // one turns into the other.
    const Value mixed = Value::fromArray({Value::fromPacket(packet), Value(), Value(u""_s),
                                          Value::fromInt32(-7), Value::fromArray({})});
    scripted::reply(u"GetRegra"_s, mixed);
    const frame::ServerResult result = m_net.call(u"GetRegra"_s, {u"T"_s, u""_s});
    ASSERT_FALSE(result.isError);
    EXPECT_EQ(result.value, mixed);
    EXPECT_TRUE(result.value.toArray().at(1).isNull());
    EXPECT_TRUE(result.value.toArray().at(2).is(Value::Kind::String));
}

// Errors the server answers are results for CheckResultServ, not exceptions.
TEST_F(NetConnectionServerTest, ServerErrorsAreReturned)
{
    scripted::refuse(u"SetRegra"_s, u"Regra ativa não pode ser alterada."_s);
    // A refusal by the method body arrives as code 1. The negative codes are JSON-RPC's: -32602
    // for invalid params, here an integer for a text and one argument too few, and -32601 for an
    // unknown method.
    const struct
    {
        QString method;
        ValueList args;
        int code;
        std::string text;
    } cases[] = {
        {u"SetRegra"_s, {Value::fromDelta(sampleDelta())}, 1, "Regra ativa não pode ser alterada."},
        {u"GetRegra"_s, {Value::fromInt32(1), u""_s}, -32602, "GetRegra"},
        {u"GetRegra"_s, {u"T"_s}, -32602, "GetRegra"},
        {u"MetodoInexistente"_s, {}, -32601, "MetodoInexistente"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        frame::ServerResult result;
        ASSERT_NO_THROW(result = m_net.call(c.method, c.args));
        EXPECT_TRUE(result.isError);
        EXPECT_EQ(result.code, c.code);
        EXPECT_THAT(result.message.toStdString(), HasSubstr(c.text));
    }
    EXPECT_TRUE(m_net.connected());
}

TEST_F(NetConnectionServerTest, WrongOrMissingTokenIsRefusedWithoutShowingIt)
{
    for (const QString &wrong : {u"conexao-teste-errado"_s, u""_s}) {
        SCOPED_TRACE(wrong.toStdString());
        pointAt(m_server->port(), wrong);
        frame::NetConnection other;
        // Connecting and calling are one action, so the test holds whichever of the two meets the
        // refusal.
        const std::string text = connectionErrorOf([&] {
            other.connect();
            other.call(u"GetRegra"_s, {u"T"_s, u""_s});
        });
        EXPECT_THAT(text, HasSubstr("recusou o acesso: a chave de acesso configurada"));
        EXPECT_THAT(text, Not(HasSubstr(token)));
        // An empty text is part of every string, so this check would fail for the missing token.
        if (!wrong.isEmpty()) {
            EXPECT_THAT(text, Not(HasSubstr(wrong.toStdString())));
        }
    }
    // No call got as far as a method body.
    EXPECT_TRUE(scripted::calls().isEmpty());
}

}  // namespace
