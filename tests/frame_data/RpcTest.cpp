/*
 * Sends JSON-RPC 2.0 text through the rpc writers and parsers and checks what survives. The good
 * cases feed the output of writeRequest, writeResult and writeError straight back into
 * parseRequest or parseReply, so both directions must agree on the format. The bad cases hand the
 * parsers literal bodies and expect an rpc::Error with a given code. The request id runs through
 * both halves: it is held as raw JSON text, so a reply can repeat it unchanged.
 */
#include "frame/wire/Rpc.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace rpc = frame::rpc;
using frame::Value;

TEST(Rpc, RequestRoundTripKeepsMethodParamsAndId)
{
    // The two zeros differ only in kind, Double against Int32, and the last value wraps a null
    // QDateTime. These are the values a plain JSON number or string would blur.
    const frame::ValueList params = {Value(u"0000000001"_s), Value(u"T"_s), Value::fromDouble(0),
                                     Value::fromInt32(0), Value::fromDateTime(QDateTime())};
    const QByteArray body = rpc::writeRequest(17, u"getAliquotaCST"_s, params);
    const rpc::Request r = rpc::parseRequest(body);
    EXPECT_EQ(r.id, QByteArray("17"));
    EXPECT_EQ(r.method, u"getAliquotaCST"_s);
    ASSERT_EQ(r.params.size(), params.size());
    for (qsizetype i = 0; i < params.size(); ++i)
        EXPECT_TRUE(r.params[i] == params[i]) << i;
    // The kinds are checked apart from ==, so a Double 0 that came back as an Int32 fails here
    // however == treats mixed kinds.
    EXPECT_EQ(int(r.params[2].kind()), int(Value::Kind::Double));
    EXPECT_EQ(int(r.params[3].kind()), int(Value::Kind::Int32));
}

TEST(Rpc, RequestIdIsKeptAsRawJson)
{
    // The third id is 2^53 + 1, which a double cannot hold: reading it as a number would give
    // 9007199254740992. The first keeps its quotes and its backslash.
    const struct
    {
        const char *body;
        const char *id;
    } cases[] = {
        {R"({"jsonrpc":"2.0","id":"a\"b","method":"m"})", R"("a\"b")"},
        {R"({"jsonrpc":"2.0","id":null,"method":"m"})", "null"},
        {R"({"jsonrpc":"2.0","id":9007199254740993,"method":"m"})", "9007199254740993"},
        {R"({"jsonrpc":"2.0","method":"m"})", ""},
    };
    for (const auto &c : cases) {
        const rpc::Request r = rpc::parseRequest(c.body);
        EXPECT_EQ(r.id, QByteArray(c.id)) << c.body;
        EXPECT_TRUE(r.params.isEmpty());
        // A request without an id parses to an empty id, and a reply written from it carries null
        // instead, hence the two expectations.
        EXPECT_EQ(rpc::parseReply(rpc::writeResult(r.id, Value())).id,
                  QByteArray(*c.id ? c.id : "null"));
    }
}

TEST(Rpc, MalformedRequestsGetTheirProtocolCode)
{
    const struct
    {
        const char *body;
        int code;
    } cases[] = {
        {"", rpc::ParseError},
        {"{\"jsonrpc\":", rpc::ParseError},
        {"[]", rpc::InvalidRequest},
        {R"({"id":1,"method":"m"})", rpc::InvalidRequest},
        {R"({"jsonrpc":"1.0","id":1,"method":"m"})", rpc::InvalidRequest},
        {R"({"jsonrpc":"2.0","id":1})", rpc::InvalidRequest},
        {R"({"jsonrpc":"2.0","id":1,"method":5})", rpc::InvalidRequest},
        {R"({"jsonrpc":"2.0","id":1,"method":"m","params":{"a":1}})", rpc::InvalidRequest},
        {R"({"jsonrpc":"2.0","id":[1],"method":"m"})", rpc::InvalidRequest},
        {R"({"jsonrpc":"2.0","id":1,"method":"m","params":[true]})", rpc::InvalidParams},
        {R"({"jsonrpc":"2.0","id":1,"method":"m","params":[{"$int":0.5}]})", rpc::InvalidParams},
    };
    // ADD_FAILURE records an accepted body and lets the loop go on to the remaining rows.
    for (const auto &c : cases) {
        try {
            rpc::parseRequest(c.body);
            ADD_FAILURE() << "accepted: " << c.body;
        } catch (const rpc::Error &e) {
            EXPECT_EQ(e.code(), c.code) << c.body;
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

TEST(Rpc, InvalidParamsKeepTheIdForTheErrorReply)
{
    try {
        rpc::parseRequest(R"({"jsonrpc":"2.0","id":"x7","method":"SetRegra","params":[true]})");
        FAIL();
    } catch (const rpc::Error &e) {
        // The envelope is valid and just the parameter is wrong, so the error still carries the
        // id, with its JSON quotes, and names the method.
        EXPECT_EQ(e.id(), QByteArray("\"x7\""));
        EXPECT_TRUE(e.message().contains(u"SetRegra"_s));
    }
}

TEST(Rpc, ResultAndErrorReplies)
{
    const Value result = Value::fromArray({Value(u"S"_s), Value::fromPacket({})});
    const rpc::Reply ok = rpc::parseReply(rpc::writeResult("4", result));
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.id, QByteArray("4"));
    EXPECT_TRUE(ok.result == result);

    const QString text = u"Regra \"1\" já está ativa."_s;
    const rpc::Reply failed = rpc::parseReply(rpc::writeError("5", rpc::Conflict, text));
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.code, rpc::Conflict);
    EXPECT_EQ(failed.message, text);
    // An empty id is written as null, as for a request whose id could not be read.
    EXPECT_EQ(rpc::parseReply(rpc::writeError(QByteArray(), -32700, text)).id, "null");
}

TEST(Rpc, MalformedRepliesAreRefused)
{
    // A reply needs a result or an error, and an error needs its code: the third body has a
    // message alone and is refused.
    const struct
    {
        const char *body;
        int code;
    } cases[] = {
        {"<html>", rpc::ParseError},
        {R"({"jsonrpc":"2.0","id":1})", rpc::InvalidRequest},
        {R"({"jsonrpc":"2.0","id":1,"error":{"message":"x"}})", rpc::InvalidRequest},
        {R"({"id":1,"result":null})", rpc::InvalidRequest},
        {R"({"jsonrpc":"2.0","id":1,"result":{"$packet":{"fields":[]}}})", rpc::InvalidRequest},
    };
    for (const auto &c : cases) {
        try {
            rpc::parseReply(c.body);
            ADD_FAILURE() << "accepted: " << c.body;
        } catch (const rpc::Error &e) {
            EXPECT_EQ(e.code(), c.code) << c.body;
        }
    }
}
