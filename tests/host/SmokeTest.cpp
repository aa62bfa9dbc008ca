/*
 * Runs the built host as a separate process and judges it by its exit code, its output and the
 * files it leaves. Each test has its own temporary home, and runHost() cleans the environment so
 * that the result does not depend on the machine's display or settings.
 */
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct HostRun
{
    // Stays at -1 when the host times out or crashes, so neither can pass for a normal exit.
    int exitCode = -1;
    QString out;
    QString err;
};

// The built host, as scripts/run starts it, with its own data and configuration folders.
HostRun runHost(const QTemporaryDir &home, const QStringList &args, const QString &platform)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &key : env.keys()) {
        // Removes the caller's own settings. FISCAL_DATA_DIR has the same prefix, so it must be
        // set after this loop. keys() returns a separate list, which makes removal during the loop
        // possible.
        if (key.startsWith(QLatin1String("FISCAL_")))
            env.remove(key);
    }
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("FISCAL_DATA_DIR"), home.filePath(QStringLiteral("dados")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    QProcess host;
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(FISCAL_DESKTOP_EXE), args);
    HostRun run;
    // The limit is three minutes. After kill() the second wait lets the process end before its
    // QProcess object is destroyed.
    if (!host.waitForFinished(180000)) {
        host.kill();
        host.waitForFinished();
        return run;
    }
    run.exitCode = host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
    run.out = QString::fromUtf8(host.readAllStandardOutput());
    run.err = QString::fromUtf8(host.readAllStandardError());
    return run;
}

}  // namespace

TEST(SmokeTest, HostLoadsTheRulesThroughItsEmbeddedServer)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // With the multiline option, ^ and $ match at each line, so the report may stand among other
    // output. The first group captures the number of rules.
    static const QRegularExpression line(
        QStringLiteral("^smoke: (\\d+) regras carregadas \\(.*servidor 127\\.0\\.0\\.1:\\d+\\)$"),
        QRegularExpression::MultilineOption);
    int firstCount = -1;
    // The first run creates and seeds the database; the second reuses it as it is.
    for (int runNo = 0; runNo < 2; ++runNo) {
        SCOPED_TRACE(runNo);
        const HostRun run = runHost(home, {QStringLiteral("--smoke")}, QString());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QRegularExpressionMatch match = line.match(run.out);
        ASSERT_TRUE(match.hasMatch()) << run.out.toStdString();
        const int count = match.captured(1).toInt();
        EXPECT_GT(count, 0);
        // There is nothing to compare with in the first run, where firstCount is still -1.
        if (firstCount >= 0) {
            EXPECT_EQ(count, firstCount);
        }
        firstCount = count;
        EXPECT_FALSE(run.err.contains(QStringLiteral("Bearer")));
    }
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("dados/fiscal.db"))));
}

TEST(SmokeTest, WithoutADisplayTheHostSaysSoUnlessAskedForSmoke)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const HostRun run = runHost(home, {}, QString());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(
        run.err.startsWith(QStringLiteral("Nenhum display disponível: use scripts/run --smoke")))
        << run.err.toStdString();
    // The host must give up before it creates a database.
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("dados/fiscal.db"))));
}
