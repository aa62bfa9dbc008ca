/*
 * Starts the built server as a child process and checks it from outside, through its arguments,
 * environment, output streams, exit code and sockets. The two serving tests let the system pick a
 * port, learn it from the line on stdout, talk to the server over TCP, then send SIGTERM and look
 * at how it ended. The last test needs no port: it runs command lines that must end by themselves
 * and compares exit code and text. Stdout carries the port line and the help, stderr the log and
 * the refusals.
 */
#include "tests/server_endpoint/TcpPeer.h"
#include "tests/support/ServerFixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

const QString kExe = QStringLiteral(FISCAL_SERVER_EXE);
const QByteArray kToken = QByteArrayLiteral("token-do-executavel-42");

// Adds to the inherited environment rather than replacing it, so the child still finds its
// libraries and system settings. The token travels here and not in the arguments.
QProcessEnvironment environment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"FISCAL_SERVER_TOKEN"_s, QString::fromLatin1(kToken));
    env.insert(u"FISCAL_SERVER_CALLER"_s, u"caixa-01"_s);
    return env;
}

// Reads stdout until the one line that tells the port; -1 when the process ends first.
int waitForPort(QProcess &process)
{
    // A read may bring only part of the line, so the pieces are gathered until the line break
    // arrives.
    QByteArray out;
    while (!out.contains('\n')) {
        // False as well when 30 s pass without output, so a server that hangs gives -1 too.
        if (!process.waitForReadyRead(30000))
            return -1;
        out += process.readAllStandardOutput();
    }
    const QRegularExpressionMatch m =
        QRegularExpression(u"^listening on 127\\.0\\.0\\.1:(\\d+)\\n$"_s)
            .match(QString::fromUtf8(out));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

TEST(ExecutableTest, ServesOnAFreePortLogsWithoutSecretsAndStopsOnSigterm)
{
    // Declared before the process and so destroyed after it: QProcess kills a child still running
    // and waits for it before the directory with the database is removed, also when an ASSERT
    // leaves early.
    const QTemporaryDir dir;
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(kExe, {u"--database"_s, u"sqlite:"_s + dir.filePath(u"f.sqlite"_s), u"--listen"_s,
                         u"127.0.0.1:0"_s});
    const int port = waitForPort(process);
    ASSERT_GT(port, 0) << process.readAllStandardError().toStdString();
    {
        // The block ends this client before the signal; stopping with clients attached is the next
        // test's matter.
        testsupport::RawClient client(port, kToken);
        EXPECT_EQ(client.get("/health").status, 200);
        // Whatever GetRegra answers, its argument values stay out of the log.
        const frame::rpc::Reply reply = client.call(u"GetRegra"_s, {u"VALOR-PESSOAL-123"_s, u""_s});
        EXPECT_NE(reply.code, 401);
        // A client without a token. Besides the refusal itself, this call puts the 401 into the
        // log that is looked for below.
        EXPECT_EQ(testsupport::RawClient(port).call(u"GetRegra"_s).code, 401);
    }
    process.terminate();  // SIGTERM
    ASSERT_TRUE(process.waitForFinished(30000));
    // A process killed by an unhandled SIGTERM would be reported as CrashExit, so this shows that
    // the server caught the signal and left on its own.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);

    // Read only after the process has ended, so the log is complete and the checks for absent text
    // cover all of it.
    const QString log = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(log.contains(u"GET /health 200"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"method=GetRegra"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u" 401 "_s)) << log.toStdString();
    EXPECT_FALSE(log.contains(u"VALOR-PESSOAL-123"_s)) << log.toStdString();
    EXPECT_FALSE(log.contains(QString::fromLatin1(kToken))) << log.toStdString();
}

// Idle keep-alive clients and clients sending their header byte by byte do not keep the
// server from ending.
TEST(ExecutableTest, SigtermEndsTheServerWithSlowAndIdleClientsAttached)
{
    using namespace std::chrono_literals;
    const QTemporaryDir dir;
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(kExe, {u"--database"_s, u"sqlite:"_s + dir.filePath(u"f.sqlite"_s), u"--listen"_s,
                         u"127.0.0.1:0"_s});
    const int port = waitForPort(process);
    ASSERT_GT(port, 0) << process.readAllStandardError().toStdString();
    std::vector<std::unique_ptr<testsupport::TcpPeer>> peers;
    // Each round leaves two connections open: one that has had its answer and now idles, and one
    // stopped in the middle of its request line. Eight rounds make 16 peers.
    for (int i = 0; i < 8; ++i) {
        peers.push_back(std::make_unique<testsupport::TcpPeer>(port));
        ASSERT_TRUE(peers.back()->send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n"));
        ASSERT_TRUE(peers.back()->read(5s));
        peers.push_back(std::make_unique<testsupport::TcpPeer>(port));
        ASSERT_TRUE(peers.back()->send("GET /hea"));
    }
    const auto asked = std::chrono::steady_clock::now();
    process.terminate();
    // Waits longer than the 3 s allowed below, so a stop that takes 5 s fails the time check yet
    // still has its exit status examined.
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 3s);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // The peers are still held here, so it was the server that closed the connections.
    for (const auto &peer : peers)
        EXPECT_TRUE(peer->closedWithin(1s));
}

TEST(ExecutableTest, HelpAndRefusedStarts)
{
    struct Case
    {
        QStringList args;
        int exitCode;
        const char *output;  // on stdout for exit 0, on stderr otherwise
    };
    const QTemporaryDir dir;
    // A file in a new directory, hence a database in which no token has been stored.
    const QString fresh = u"sqlite:"_s + dir.filePath(u"sem-tokens.sqlite"_s);
    const Case cases[] = {
        {{u"--help"_s}, 0, "--allow-plain-http"},
        {{u"--database"_s, u"sqlite:x.sqlite"_s, u"--listen"_s, u"0.0.0.0:0"_s}, 2, "não é local"},
        {{u"--listen"_s, u"127.0.0.1:0"_s}, 2, "--database"},
        // Plain HTTP allowed, but neither a start token nor a stored one.
        {{u"--database"_s, fresh, u"--listen"_s, u"0.0.0.0:0"_s, u"--allow-plain-http"_s},
         2,
         "não há token de acesso"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A token inherited from the shell that runs the tests would count as a start token and
        // spoil the last case, which needs none.
        env.remove(u"FISCAL_SERVER_TOKEN"_s);
        process.setProcessEnvironment(env);
        process.start(kExe, c.args);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), c.exitCode);
        const QByteArray text =
            c.exitCode == 0 ? process.readAllStandardOutput() : process.readAllStandardError();
        // Decoded on both sides because the expected messages contain accented letters.
        EXPECT_TRUE(QString::fromUtf8(text).contains(QString::fromUtf8(c.output)))
            << text.toStdString();
        if (c.exitCode == 0) {
            for (const char *option :
                 {"--database", "--listen", "--seed", "--workers", "--io-threads",
                  "--max-connections", "--header-timeout", "--body-timeout", "--idle-timeout",
                  "--max-queue-wait", "--help", "--add-token", "--revoke-token",
                  "FISCAL_SERVER_TOKEN", "FISCAL_SERVER_USER", "FISCAL_SERVER_CALLER"})
                EXPECT_TRUE(text.contains(option)) << option;
        }
    }
}

}  // namespace
