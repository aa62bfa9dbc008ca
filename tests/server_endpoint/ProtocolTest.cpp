/*
 * Posts JSON-RPC calls to a server running in the test process and checks what comes back for each
 * way a call can end. protocolTable supplies methods that echo their arguments, return a fixed
 * text or throw, and kCases pairs request bodies with the code, message or whole reply expected.
 * Calls that are badly formed or have wrong arguments are refused ahead of those methods; the
 * others show how a result or an exception is turned into a reply. After each case a plain call
 * proves that the server still works. Separate tests cover what a database failure reveals and the
 * refusals made at the HTTP level.
 */
#include "tests/support/ServerFixture.h"

#include "server/database/DatabaseError.h"
#include "server/errors/Errors.h"
#include "server/rpc/MethodContext.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;
using frame::Value;
using server::MethodContext;

namespace {

// Hands the arguments back as the result, so a golden reply shows how they were decoded. Optional
// ones left out are not filled in: getImpostoGeral called with four returns four.
Value echo(MethodContext &ctx)
{
    return Value::fromArray(ctx.args);
}

// A table whose methods stand for each way a method can end; getClassFisc stays unbuilt.
server::MethodTable protocolTable()
{
    server::MethodTable table;
    table.implement(u"getParametros", [](MethodContext &) { return Value(u"pronto"_s); });
    table.implement(u"GetRegra", echo);
    table.implement(u"getAliquotaCST", echo);
    table.implement(u"ConsultaRegraFiscal", echo);
    table.implement(u"getImpostoGeral", echo);
    // The text of a RuleError is meant for the user: it reaches the client unchanged, under code
    // 1.
    table.implement(u"vd_VinculoRegra", [](MethodContext &) -> Value {
        throw server::RuleError(u"A regra 0000000009 já tem este vínculo."_s);
    });
    // Thrown without a text, so the message expected under code 2 does not come from this table.
    table.implement(u"SetRegra", [](MethodContext &) -> Value { throw server::ConflictError(); });
    // Fails in the real database rather than by a throw written here, so the error carries what
    // the database layer puts into it. The table name and the bound value are distinctive so that
    // a leak can be recognised in the message.
    table.implement(u"getCFOP", [](MethodContext &ctx) -> Value {
        ctx.db.run(u"SELECT CDSEGREDO FROM TABELA_QUE_NAO_EXISTE WHERE X = ?"_s,
                   {u"valor-secreto"_s});
        return {};
    });
    // Stands for an exception type the server has no code for. It becomes -32603 with a general
    // message that names the method; the text given here must not appear, which the golden reply
    // proves.
    table.implement(u"getCliente", [](MethodContext &) -> Value {
        throw std::runtime_error("detalhe interno 0xdead");
    });
    // A DatabaseError raised without any statement having run; it must end in code 3 just like a
    // failed query.
    table.implement(u"getFornecedor", [](MethodContext &) -> Value {
        throw sql::DatabaseError(u"Sequência CDREGRAFISC não encontrada."_s);
    });
    return table;
}

// One request and its expected outcome. For errors the code is always compared, and the message
// only where contains is set; golden, where set, is compared in addition.
struct ProtocolCase
{
    const char *name;
    const char *body;
    int code;              // 0: success
    const char *contains;  // in the error message; the whole reply when golden is set
    // Compared as parsed JSON, so the order of keys and the spacing do not matter, but an extra or
    // missing key does.
    const char *golden = nullptr;
};

// Argument lists that are right for ConsultaRegraFiscal except position 14.
#define CONSULTA_ARGS(range)                                                                      \
    "[\"01\",\"1\",\"\",\"S\",\"1\",\"1\",\"P\",{\"$date\":null},\"1058\",\"SP\",\"1\",\"1058\"," \
    "\"RJ\"," range ",\"N\"]"

// On the wire a bare number is a double, {"$int":5} an int32, {"$date":...} a date and
// {"$delta":...} a set of changes, and kinds are not converted: a double parameter refuses
// {"$int":5}. The rate of getAliquotaCST is the exception, taking a double or the int32 0 but no
// other int32. Each case has an id of its own, text in one of them, and the golden replies check
// that it comes back unchanged in kind and value.
const ProtocolCase kCases[] = {
    {"body not JSON", R"({"jsonrpc":"2.0","id":1,)", -32700, "JSON"},
    {"body an array", R"([1,2])", -32600, "JSON-RPC"},
    {"version not 2.0", R"({"jsonrpc":"1.0","id":2,"method":"getParametros","params":[]})", -32600,
     "2.0"},
    {"no method", R"({"jsonrpc":"2.0","id":3,"params":[]})", -32600, "método"},
    {"unknown method", R"({"jsonrpc":"2.0","id":4,"method":"getNada","params":[]})", -32601,
     nullptr,
     R"({"jsonrpc":"2.0","id":4,"error":{"code":-32601,"message":"O método \"getNada\" não existe neste servidor."}})"},
    {"names are case-sensitive",
     R"({"jsonrpc":"2.0","id":5,"method":"getregra","params":["T",""]})", -32601, "getregra"},
    {"method not built", R"({"jsonrpc":"2.0","id":"a-6","method":"getClassFisc","params":[]})",
     -32601, nullptr,
     R"({"jsonrpc":"2.0","id":"a-6","error":{"code":-32601,"message":"Método getClassFisc não disponível neste servidor."}})"},
    {"too few arguments", R"({"jsonrpc":"2.0","id":7,"method":"getAliquotaCST","params":["T"]})",
     -32602, "O método getAliquotaCST espera 3 argumento(s), mas recebeu 1."},
    // GetRegra takes two optional arguments after its two (the paging of the rule list).
    {"too few arguments of a method with optional ones",
     R"({"jsonrpc":"2.0","id":7,"method":"GetRegra","params":["T"]})", -32602,
     "O método GetRegra espera de 2 a 4 argumentos, mas recebeu 1."},
    {"arguments where none are taken",
     R"({"jsonrpc":"2.0","id":8,"method":"getParametros","params":[1]})", -32602,
     "espera 0 argumento(s)"},
    {"double for a string", R"({"jsonrpc":"2.0","id":9,"method":"GetRegra","params":["T",5]})",
     -32602,
     "O argumento 2 do método GetRegra deve ser do tipo texto (recebido: número real (double))."},
    {"null for a string", R"({"jsonrpc":"2.0","id":10,"method":"GetRegra","params":[null,""]})",
     -32602, "O argumento 1 do método GetRegra"},
    {"int32 for a double",
     R"({"jsonrpc":"2.0","id":11,"method":"ConsultaRegraFiscal","params":)" CONSULTA_ARGS(
         R"({"$int":5})") "}",
     -32602, "O argumento 14 do método ConsultaRegraFiscal deve ser do tipo número real"},
    {"string for a date",
     R"({"jsonrpc":"2.0","id":12,"method":"vd_VinculoRegra","params":["1","1","S","1","1","1","2026-01-01"]})",
     -32602, "O argumento 7 do método vd_VinculoRegra deve ser do tipo data e hora"},
    {"rate as an int32 other than 0",
     R"({"jsonrpc":"2.0","id":13,"method":"getAliquotaCST","params":["01","00",{"$int":5}]})",
     -32602, "O argumento 3 do método getAliquotaCST"},
    {"string for a delta", R"({"jsonrpc":"2.0","id":14,"method":"SetRegra","params":["x"]})",
     -32602, "O argumento 1 do método SetRegra deve ser do tipo pacote de alterações"},
    {"delta rows wider than their fields",
     R"({"jsonrpc":"2.0","id":15,"method":"SetRegra","params":[{"$delta":{"fields":[{"name":"A","type":"string","size":1}],"changes":[{"op":"insert","new":["a","b"]}]}}]})",
     -32602, "SetRegra"},
    {"rate as a double",
     R"({"jsonrpc":"2.0","id":16,"method":"getAliquotaCST","params":["01","00",18.5]})", 0, nullptr,
     R"({"jsonrpc":"2.0","id":16,"result":["01","00",18.5]})"},
    {"rate as the int32 0",
     R"({"jsonrpc":"2.0","id":17,"method":"getAliquotaCST","params":["01","00",{"$int":0}]})", 0,
     nullptr, R"({"jsonrpc":"2.0","id":17,"result":["01","00",{"$int":0}]})"},
    {"double where a double is taken",
     R"({"jsonrpc":"2.0","id":18,"method":"ConsultaRegraFiscal","params":)" CONSULTA_ARGS("0") "}",
     0, nullptr},
    {"refused by a rule",
     R"({"jsonrpc":"2.0","id":19,"method":"vd_VinculoRegra","params":["1","1","S","1","1","1",{"$date":"2026-01-01T00:00:00.000"}]})",
     1, nullptr,
     R"({"jsonrpc":"2.0","id":19,"error":{"code":1,"message":"A regra 0000000009 já tem este vínculo."}})"},
    {"conflict",
     R"({"jsonrpc":"2.0","id":20,"method":"SetRegra","params":[{"$delta":{"fields":[],"changes":[]}}]})",
     2, "O registro foi alterado ou excluído por outro usuário desde que foi carregado."},
    {"database failure", R"({"jsonrpc":"2.0","id":21,"method":"getCFOP","params":["1","T"]})", 3,
     "O banco de dados não pôde ser acessado ou falhou. Nenhuma alteração foi gravada."},
    {"fault of the server itself", R"({"jsonrpc":"2.0","id":22,"method":"getCliente","params":[]})",
     -32603, nullptr,
     R"({"jsonrpc":"2.0","id":22,"error":{"code":-32603,"message":"O servidor falhou ao executar getCliente. Nenhuma alteração foi gravada."}})"},
    {"optional argument left out",
     R"({"jsonrpc":"2.0","id":24,"method":"getImpostoGeral","params":["1","01","T","N"]})", 0,
     nullptr, R"({"jsonrpc":"2.0","id":24,"result":["1","01","T","N"]})"},
    {"optional argument given",
     R"({"jsonrpc":"2.0","id":25,"method":"getImpostoGeral","params":["1","01","T","N","7"]})", 0,
     nullptr, R"({"jsonrpc":"2.0","id":25,"result":["1","01","T","N","7"]})"},
    {"fewer than the required arguments",
     R"({"jsonrpc":"2.0","id":26,"method":"getImpostoGeral","params":["1","01","T"]})", -32602,
     "O método getImpostoGeral espera de 4 a 5 argumentos, mas recebeu 3."},
    {"more than the optional arguments",
     R"({"jsonrpc":"2.0","id":27,"method":"getImpostoGeral","params":["1","01","T","N","7",""]})",
     -32602, "O método getImpostoGeral espera de 4 a 5 argumentos, mas recebeu 6."},
    {"optional argument of the wrong kind",
     R"({"jsonrpc":"2.0","id":28,"method":"getImpostoGeral","params":["1","01","T","N",7]})",
     -32602,
     "O argumento 5 do método getImpostoGeral deve ser do tipo texto (recebido: número real "
     "(double))."},
    {"schema or key failure", R"({"jsonrpc":"2.0","id":23,"method":"getFornecedor","params":[]})",
     3, "O banco de dados não pôde ser acessado ou falhou."},
};

// Text that is not a JSON object yields an empty object, not a failure here. The lookups that
// follow then find nothing, and the checks that use them fail.
QJsonObject parsed(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Server and client are both created without a token, so authentication plays no part in these
// outcomes. All calls of a test go through the same client.
class ProtocolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FISCAL_OPEN_TEST_DATABASE(m_db, testsupport::Backend::SQLite);
        m_server = std::make_unique<testsupport::InProcessServer>(m_db->url(), protocolTable());
        m_client = std::make_unique<testsupport::RawClient>(m_server->port());
    }
    void TearDown() override
    {
        // The client goes first, then the server, while m_db still holds the database; it is
        // released only when the fixture is destroyed.
        m_client.reset();
        m_server.reset();
    }

    // Uses the client that has just made the call under test, so it shows that this client can go
    // on as well as the server.
    void expectStillAnswering()
    {
        const frame::rpc::Reply reply = m_client->call(u"getParametros"_s);
        EXPECT_TRUE(reply.ok) << reply.message.toStdString();
        EXPECT_EQ(reply.result, Value(u"pronto"_s));
    }

    std::unique_ptr<testsupport::TestDatabase> m_db;
    std::unique_ptr<testsupport::InProcessServer> m_server;
    std::unique_ptr<testsupport::RawClient> m_client;
};

TEST_F(ProtocolTest, EveryOutcomeHasItsCodeAndTheServerKeepsAnswering)
{
    for (const ProtocolCase &c : kCases) {
        SCOPED_TRACE(c.name);
        const testsupport::HttpReply http = m_client->post(QByteArray(c.body));
        // Asserted rather than expected: with another status the body need not be a JSON-RPC
        // reply, and the checks below would only add noise.
        ASSERT_EQ(http.status, 200);  // JSON-RPC outcomes travel in the body
        EXPECT_EQ(http.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        const QJsonObject reply = parsed(http.body);
        // Success needs only a result to be present; its value is checked by golden where there is
        // one. "double where a double is taken" has none and so checks acceptance alone.
        if (c.code == 0) {
            EXPECT_TRUE(reply.contains(u"result"_s)) << http.body.toStdString();
        } else {
            // A reply without an error object gives an empty one here, whose code reads as 0. That
            // never equals c.code in this branch, so a call that wrongly succeeds is caught.
            const QJsonObject error = reply.value(u"error"_s).toObject();
            EXPECT_EQ(error.value(u"code"_s).toInt(), c.code) << http.body.toStdString();
            if (c.contains) {
                EXPECT_TRUE(
                    error.value(u"message"_s).toString().contains(QString::fromUtf8(c.contains)))
                    << http.body.toStdString();
            }
        }
        // Outside both branches, as results and errors alike may have a golden reply.
        if (c.golden) {
            EXPECT_EQ(reply, parsed(QByteArray(c.golden))) << http.body.toStdString();
        }
        // Run inside the loop so that damage done by a case is reported under that case's name.
        expectStillAnswering();
    }
}

TEST_F(ProtocolTest, DatabaseFailureKeepsStatementAndValuesFromTheUser)
{
    // The arguments are of the right number and kind, so the call passes the checks and gets as
    // far as the failing query.
    const frame::rpc::Reply reply = m_client->call(u"getCFOP"_s, {u"1"_s, u"T"_s});
    ASSERT_FALSE(reply.ok);
    EXPECT_EQ(reply.code, 3);
    // The statement, the table, the bound value and the start of SQLite's own "no such table"
    // message: none may reach the user.
    for (const char *leak : {"SELECT", "TABELA_QUE_NAO_EXISTE", "valor-secreto", "no such"})
        EXPECT_FALSE(reply.message.contains(QLatin1String(leak))) << leak;
}

TEST_F(ProtocolTest, HttpLevelRefusals)
{
    // 64 MiB is the limit: one byte more is refused before any parsing.
    const qsizetype limit = qsizetype(64) * 1024 * 1024;
    // Exactly 67108864 spaces. The size is accepted, so the body reaches the parser, which finds
    // no JSON in it: HTTP status 200 with code -32700 inside.
    QByteArray body(limit, ' ');
    const testsupport::HttpReply atLimit = m_client->post(body);
    EXPECT_EQ(atLimit.status, 200);
    EXPECT_EQ(parsed(atLimit.body).value(u"error"_s).toObject().value(u"code"_s).toInt(), -32700);
    // Now 67108865 bytes, and the refusal moves from the JSON-RPC reply to the HTTP status.
    body.append(' ');
    const testsupport::HttpReply over = m_client->post(body);
    EXPECT_EQ(over.status, 413);
    EXPECT_TRUE(QString::fromUtf8(over.body).contains(u"64 MiB"_s)) << over.body.toStdString();
    // Drops the 64 MiB buffer, which the remaining checks do not need.
    body.clear();
    expectStillAnswering();

    // Both paths are asked for with GET and must give 404 as the HTTP status, not a JSON-RPC error
    // inside a 200.
    EXPECT_EQ(m_client->get("/rpc/OutroServidor.rdmOutro").status, 404);
    EXPECT_EQ(m_client->get("/rpc/Vtr80900.rdmParamFiscCent").status, 404);
    expectStillAnswering();
}

}  // namespace
