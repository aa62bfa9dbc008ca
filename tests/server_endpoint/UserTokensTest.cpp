/*
 * Checks per-user access tokens across two processes: the fiscal-server executable adds and
 * revokes them, while a server inside the test process answers requests. The two share nothing but
 * the test database, so a token change reaches the running server only through the stored rows.
 * s_parameterCalls shows whether a request got as far as a method, and direct SQL shows what was
 * stored or audited. A test has to call serve before it uses port, and may add tokens before or
 * after that.
 */
#include "tests/support/ServerFixture.h"

#include "server/methods/MethodsRule.h"
#include "server/rpc/MethodContext.h"
#include "server/transport/AccessToken.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;
using frame::Value;
using testsupport::Backend;

namespace {

// The build must define the macro as a string literal, because QStringLiteral accepts nothing
// else.
const QString kExe = QStringLiteral(FISCAL_SERVER_EXE);

// Atomic because the server may run the method on a thread other than the test's. It is global
// because the handler outlives no fixture but has no access to one either, so SetUp resets it.
std::atomic<int> s_parameterCalls{0};

// The real methods, with getParametros counting its runs.
server::MethodTable countedMethods()
{
    server::MethodTable table = testsupport::builtMethods();
    // The handler ignores its context and returns a fixed text, so a call's success depends on
    // access alone and not on any stored parameters.
    table.implement(u"getParametros", [](server::MethodContext &) {
        ++s_parameterCalls;
        return Value(u"pronto"_s);
    });
    return table;
}

struct ProgramRun
{
    // Stays -1 when the program did not start or did not finish in time, so a check for 0 or 2
    // fails in that case too.
    int exitCode = -1;
    QStringList out;  // standard output, line by line
    QString err;
};

// Per-user tokens made and revoked with the executable, used against the real server on
// both database products.
class UserTokensTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        FISCAL_OPEN_TEST_DATABASE(m_db, GetParam());
        s_parameterCalls = 0;
    }
    void TearDown() override
    {
        // The server goes first because it works on the database that m_db holds.
        m_server.reset();
        m_db.reset();
    }

    // fiscal-server --database URL followed by `args`, to its end.
    ProgramRun fiscalServer(const QStringList &args)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A token set in the developer's or build machine's environment must not reach the program
        // and change the outcome.
        env.remove(u"FISCAL_SERVER_TOKEN"_s);
        // urlText leaves the password out, so PostgreSQL's client library gets it from the
        // environment, and it does not show up in the argument list.
        if (!m_db->url().password.isEmpty())
            env.insert(u"PGPASSWORD"_s, m_db->url().password);
        process.setProcessEnvironment(env);
        process.start(kExe, QStringList{u"--database"_s, urlText()} + args);
        ProgramRun run;
        // Also false when the program could not be started. Returning here leaves the output
        // empty.
        if (!process.waitForFinished(60000))
            return run;
        run.exitCode = process.exitCode();
        run.out = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
        // Splitting "a\nb\n" gives "a", "b" and an empty piece. Dropping that piece makes
        // constLast the last printed line, and makes no output at all an empty list.
        if (!run.out.isEmpty() && run.out.constLast().isEmpty())
            run.out.removeLast();
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // A new token of `user`, as --add-token prints it.
    QByteArray addToken(const QString &user)
    {
        const ProgramRun run = fiscalServer({u"--add-token"_s, user});
        // Not an ASSERT, which cannot be used in a function that returns a value. After a failure
        // the test goes on, with an empty token if nothing was printed.
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return run.out.isEmpty() ? QByteArray() : run.out.constLast().toLatin1();
    }

    void serve(testsupport::ServerConfig config = {})
    {
        m_server = std::make_unique<testsupport::InProcessServer>(m_db->url(), countedMethods(),
                                                                  std::move(config));
    }
    int port() const { return m_server->port(); }

    QString urlText() const
    {
        const server::DatabaseUrl &u = m_db->url();
        if (u.product == server::DatabaseUrl::Product::SQLite)
            return u"sqlite:"_s + u.path;
        // The two-string arg fills %1 and %2 in one pass, then the port and the database name take
        // the lowest placeholder left.
        return u"postgresql://%1@%2:%3/%4"_s.arg(u.user, u.host).arg(u.port).arg(u.database);
    }

    // First column of every result row as text, in query order. A failed query is reported and
    // gives an empty list.
    QStringList column(const QString &sql)
    {
        QSqlQuery query(m_db->connection());
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        QStringList values;
        while (query.next())
            values.append(query.value(0).toString());
        return values;
    }

    // A new rule through SetRegra; the server gives it its code.
    static frame::rpc::Reply insertRule(testsupport::RawClient &client, const QString &name)
    {
        frame::DeltaPacket delta;
        delta.fields = server::ruleFields();
        // Values are matched to ruleFields by position, so a change in that list needs the same
        // change here. The third value is the group code that the audit test inserts into
        // AGRUPIMPOSTOS.
        const frame::Row row{QString(),
                             name,
                             u"0000000001"_s,
                             u"Mercadorias"_s,
                             QDate(2026, 1, 1).startOfDay(),
                             u"N"_s,
                             QVariant(),
                             u"N"_s};
        delta.changes = {{frame::ChangeOp::Insert, {}, row}};
        return client.call(u"SetRegra"_s, {Value::fromDelta(delta)});
    }

    // Declared before m_server, so that member destruction also ends the server first.
    std::unique_ptr<testsupport::TestDatabase> m_db;
    std::unique_ptr<testsupport::InProcessServer> m_server;
};

TEST_P(UserTokensTest, AddTokenPrintsItAloneOnTheLastLineAndKeepsOnlyItsHash)
{
    const ProgramRun run = fiscalServer({u"--add-token"_s, u"ana.fiscal"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_GE(run.out.size(), 2);
    EXPECT_TRUE(run.out.first().contains(u"ana.fiscal"_s)) << run.out.first().toStdString();
    const QString token = run.out.constLast();
    // The anchors make this prove that the line holds nothing besides the token.
    EXPECT_TRUE(QRegularExpression(u"^[A-Za-z0-9_-]{43}$"_s).match(token).hasMatch())
        << token.toStdString();

    // The comparison is with the whole column, so it also proves that one row was stored. That is
    // why the second token is added only at the end.
    EXPECT_EQ(column(u"SELECT DSHASHTOKEN FROM TOKENACESSO"_s),
              QStringList{QString::fromLatin1(server::tokenHash(token.toLatin1()))});
    EXPECT_EQ(column(u"SELECT NMUSUARIO FROM TOKENACESSO"_s), QStringList{u"ana.fiscal"_s});
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM TOKENACESSO WHERE DTCRIACAO IS NOT NULL"_s),
              QStringList{u"1"_s});
    EXPECT_NE(addToken(u"ana.fiscal"_s), token.toLatin1()) << "every token is new";
}

TEST_P(UserTokensTest, AddedTokensWorkAlsoWhenAddedWhileTheServerRuns)
{
    const QByteArray before = addToken(u"ana.fiscal"_s);
    serve();
    EXPECT_EQ(testsupport::RawClient(port()).call(u"getParametros"_s).code, 401)
        << "stored tokens close an open server";
    // The refusal came before the method ran. The two accepted calls below then bring the count to
    // 2.
    EXPECT_EQ(s_parameterCalls, 0);
    EXPECT_TRUE(testsupport::RawClient(port(), before).call(u"getParametros"_s).ok);

    const QByteArray during = addToken(u"bruno.fiscal"_s);
    // This token was stored after the server started, and its very first request must succeed,
    // without a retry.
    const frame::rpc::Reply first = testsupport::RawClient(port(), during).call(u"getParametros"_s);
    EXPECT_TRUE(first.ok) << first.message.toStdString();
    EXPECT_EQ(s_parameterCalls, 2);
}

TEST_P(UserTokensTest, EachUsersChangesAreAuditedUnderTheirName)
{
    QSqlQuery group(m_db->connection());
    serve({.token = "token-do-caixa-01", .user = u"caixa-01"_s});
    ASSERT_TRUE(group.exec(u"INSERT INTO AGRUPIMPOSTOS VALUES ('0000000001', 'Mercadorias')"_s));
    struct Change
    {
        QString user;
        QByteArray token;
        QString rule;
    };
    // The list is built while the server runs, so ana's and bruno's tokens are both new to it. The
    // fourth entry reuses the first token after other users have written, which would expose a
    // user name carried over from an earlier request.
    const Change changes[] = {
        {u"ana.fiscal"_s, addToken(u"ana.fiscal"_s), u"Vendas"_s},
        {u"bruno.fiscal"_s, addToken(u"bruno.fiscal"_s), u"Compras"_s},
        {u"caixa-01"_s, "token-do-caixa-01", u"Serviços"_s},  // the start token
        {u"ana.fiscal"_s, {}, u"Devoluções"_s},               // ana's token, again
    };
    QStringList expected;
    for (const Change &c : changes) {
        SCOPED_TRACE(c.rule.toStdString());
        const QByteArray token = c.token.isEmpty() ? changes[0].token : c.token;
        testsupport::RawClient client(port(), token);
        const frame::rpc::Reply reply = insertRule(client, c.rule);
        ASSERT_TRUE(reply.ok) << reply.message.toStdString();
        expected.append(c.rule + u' ' + c.user);
    }
    QStringList audited;
    // Each row reads like {"NMREGRAFISC":"Vendas",...}|ana.fiscal and becomes "Vendas ana.fiscal".
    // The split is at the first bar, so rule values used here must not contain one. Ordering by
    // IDAUDITLOG lets the list be compared with the order of the calls.
    for (const QString &row : column(u"SELECT DSVALORNOVO || '|' || NMUSUARIO FROM AUDITLOG "
                                     u"WHERE NMTABELA = 'REGRAFISCAL' ORDER BY IDAUDITLOG"_s)) {
        const QString json = row.section(u'|', 0, 0);
        const QString name =
            QJsonDocument::fromJson(json.toUtf8()).object().value(u"NMREGRAFISC"_s).toString();
        audited.append(name + u' ' + row.section(u'|', 1));
    }
    EXPECT_EQ(audited, expected);
}

TEST_P(UserTokensTest, ARevokedTokenIsRefusedFromTheNextRequestOfARunningServer)
{
    const QByteArray ana = addToken(u"ana.fiscal"_s);
    const QByteArray bruno = addToken(u"bruno.fiscal"_s);
    serve();
    testsupport::RawClient anaClient(port(), ana);  // one keep-alive connection throughout
    // The token has to be accepted once first, so that the server already knows it when it is
    // revoked. Staying on the same connection shows that access is checked per request, not per
    // connection.
    ASSERT_TRUE(anaClient.call(u"getParametros"_s).ok);
    ASSERT_EQ(s_parameterCalls, 1);

    const ProgramRun revoked = fiscalServer({u"--revoke-token"_s, u"ana.fiscal"_s});
    ASSERT_EQ(revoked.exitCode, 0) << revoked.err.toStdString();
    EXPECT_TRUE(revoked.out.join(u'\n').contains(u"ana.fiscal"_s));

    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);  // the second is refused from memory, before the database
        // A raw post rather than call, because the HTTP status, header and body text are checked
        // here.
        const testsupport::HttpReply reply =
            anaClient.post(frame::rpc::writeRequest(7, u"getParametros"_s, {}));
        EXPECT_EQ(reply.status, 401);
        EXPECT_EQ(reply.header("WWW-Authenticate"), QByteArray("Bearer"));
        EXPECT_TRUE(QString::fromUtf8(reply.body).contains(u"Acesso negado"_s));
        EXPECT_EQ(s_parameterCalls, 1) << "no method ran";
    }
    const frame::rpc::Reply write = insertRule(anaClient, u"Depois da revogação"_s);
    EXPECT_EQ(write.code, 401);
    // The refused write left no audit entry.
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM AUDITLOG"_s), QStringList{u"0"_s});

    EXPECT_TRUE(testsupport::RawClient(port(), bruno).call(u"getParametros"_s).ok)
        << "another user's token stays good";
    // One call by ana before the revocation and one by bruno; the refused requests added none.
    EXPECT_EQ(s_parameterCalls, 2);
}

TEST_P(UserTokensTest, TokenCommandsSayWhyTheyDidNothing)
{
    struct Case
    {
        QStringList args;
        // Only a part of the message, so the rest of its wording may change.
        const char16_t *said;  // on standard error
    };
    // Leaves ana with a revoked token and no live one. The first case then covers a user whose
    // token is already revoked, the second a user who never had one, and both must give the same
    // message.
    addToken(u"ana.fiscal"_s);
    ASSERT_EQ(fiscalServer({u"--revoke-token"_s, u"ana.fiscal"_s}).exitCode, 0);
    const Case cases[] = {
        {{u"--revoke-token"_s, u"ana.fiscal"_s}, u"não tem token de acesso ativo"},
        {{u"--revoke-token"_s, u"ninguem"_s}, u"não tem token de acesso ativo"},
        {{u"--add-token"_s, u" "_s}, u"de 1 a 60 caracteres"},
        {{u"--add-token"_s}, u"Falta o valor da opção --add-token"},
        {{u"--add-token"_s, u"a"_s, u"--revoke-token"_s, u"b"_s}, u"só uma das opções"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const ProgramRun run = fiscalServer(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(QString::fromUtf16(c.said))) << run.err.toStdString();
        // Standard output stays empty on failure, so a script that takes its last line as the
        // token gets nothing.
        EXPECT_TRUE(run.out.isEmpty()) << run.out.join(u'\n').toStdString();
    }
    // With ana's token revoked, zero live tokens means that none of the refused --add-token
    // commands stored one, including the one combined with --revoke-token.
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM TOKENACESSO WHERE DTREVOGACAO IS NULL"_s),
              QStringList{u"0"_s});
}

INSTANTIATE_TEST_SUITE_P(Backends, UserTokensTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<Backend> &info) {
                             // GoogleTest puts this into the test's name, and accepts only ASCII
                             // letters, digits and underscores there.
                             return testsupport::backendName(info.param).toStdString();
                         });

}  // namespace
