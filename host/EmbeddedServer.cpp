/*
 * Runs the application server as a child process and learns its port from the line it prints on
 * standard output. start() fixes the seed flag and the token, launches the process and then blocks
 * in waitForPort() until that line arrives, the child ends or the time runs out. Only after
 * start() has returned do the port and token describe a usable server, so publishSettings()
 * belongs after it. stop() ends the child and clears the port, but leaves the token and the seed
 * flag as they were.
 */
#include "host/EmbeddedServer.h"

#include "frame/core/Settings.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <stdexcept>

#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

namespace host {

namespace {

// Bounds how much server output a failure message can carry.
constexpr int kErrorTailLines = 20;

}  // namespace

EmbeddedServer::EmbeddedServer(Options options) : m_options(std::move(options)) {}

EmbeddedServer::~EmbeddedServer()
{
    stop();
}

// Eight 32-bit words from the system's secure generator give 256 random bits, written as 64
// hexadecimal characters. Hex digits are plain ASCII, so the text passes unchanged through an
// environment variable.
QString EmbeddedServer::newToken()
{
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

QString EmbeddedServer::loginName()
{
    // The account database first: the environment can be anything the user exported.
    if (const passwd *account = ::getpwuid(::getuid()); account && account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
    // Reached only when the account has no usable entry. An empty variable counts as unset.
    for (const char *variable : {"LOGNAME", "USER"}) {
        if (const QString name = qEnvironmentVariable(variable); !name.isEmpty())
            return name;
    }
    // The numeric id keeps the result from being empty, for example "uid-1000".
    return QStringLiteral("uid-%1").arg(::getuid());
}

int EmbeddedServer::parseListeningLine(const QString &line)
{
    static const QRegularExpression pattern(
        QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d{1,5})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return 0;
    const int port = match.captured(1).toInt();
    return port > 0 && port < 65536 ? port : 0;
}

QStringList EmbeddedServer::arguments() const
{
    // Port 0 asks the system for any free port, which is why the real one must be read back from
    // the server's output.
    QStringList args{QStringLiteral("--database"), QStringLiteral("sqlite:") + m_options.database,
                     QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")};
    // Relies on m_seeded, so start() must set it before calling this.
    if (m_seeded)
        args << QStringLiteral("--seed") << QStringLiteral("demo");
    return args;
}

void EmbeddedServer::start()
{
    if (!QFileInfo(m_options.program).isExecutable())
        throw std::runtime_error(
            failureText(QStringLiteral("o programa %1 não foi encontrado.").arg(m_options.program))
                .toStdString());
    // Must be tested before the launch: the server creates the file, and afterwards a new database
    // would look like an existing one.
    m_seeded = !QFileInfo::exists(m_options.database);
    m_token = newToken();
    m_process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Passed through the environment, the token stays out of the argument list, which process
    // listings show.
    env.insert(QStringLiteral("FISCAL_SERVER_TOKEN"), m_token);
    env.insert(QStringLiteral("FISCAL_SERVER_USER"), loginName());
    m_process->setProcessEnvironment(env);
    // Should the host die without stopping it, the server goes with it.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process->start(m_options.program, arguments());
    if (!m_process->waitForStarted())
        throw std::runtime_error(failureText(m_process->errorString()).toStdString());
    // The draining handlers below are connected only after this returns. Connected earlier, they
    // would swallow the listening line while waitForPort() is still looking for it.
    m_port = waitForPort();
    // Later output is not needed, but the pipes must not fill up.
    QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput, m_process.get(),
                     [p = m_process.get()] { p->readAllStandardOutput(); });
    QObject::connect(m_process.get(), &QProcess::readyReadStandardError, m_process.get(),
                     [p = m_process.get()] { p->readAllStandardError(); });
}

int EmbeddedServer::waitForPort()
{
    QDeadlineTimer deadline(m_options.startTimeoutMs);
    while (!deadline.hasExpired()) {
        // Takes complete lines only; a half-received line stays buffered until the rest arrives.
        // Lines that are not the listening line are dropped.
        while (m_process->canReadLine()) {
            const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
            if (const int port = parseListeningLine(line))
                return port;
        }
        const QStringList errors = QString::fromUtf8(m_process->readAllStandardError())
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Keeps just the newest lines: 18 held plus 5 new make 23, so the first 3 are cut and 20
        // remain.
        m_errorTail << errors;
        if (m_errorTail.size() > kErrorTailLines)
            m_errorTail = m_errorTail.mid(m_errorTail.size() - kErrorTailLines);
        // Tested after the error output has been read, so the exception text can include what the
        // server said before it ended.
        if (m_process->state() == QProcess::NotRunning)
            throw std::runtime_error(
                failureText(QStringLiteral("o servidor terminou antes de aceitar conexões."))
                    .toStdString());
        // Waits in slices of at most 200 ms so that error output and an early exit are noticed
        // between them. With 50 ms left it waits 50, and never less than 1.
        m_process->waitForReadyRead(qMin<qint64>(200, qMax<qint64>(1, deadline.remainingTime())));
    }
    // A server whose port is unknown can't be used, so it is ended here. The diagnostic lines
    // survive stop() and still reach the message.
    stop();
    throw std::runtime_error(
        failureText(QStringLiteral("o servidor não respondeu a tempo.")).toStdString());
}

QString EmbeddedServer::failureText(const QString &reason) const
{
    QString text = QStringLiteral("Não foi possível iniciar o servidor de aplicação: ") + reason;
    if (!m_errorTail.isEmpty())
        text += QLatin1Char('\n') + m_errorTail.join(QLatin1Char('\n'));
    return text;
}

// Can be called repeatedly, since without a process it returns at once. The timeout applies to
// each of the two waits, so with the default of 5000 ms the call can block for about 10 seconds.
void EmbeddedServer::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(m_options.stopTimeoutMs)) {
            m_process->kill();
            m_process->waitForFinished(m_options.stopTimeoutMs);
        }
    }
    m_process.reset();
    m_port = 0;
}

// The port test excludes a process that has started but has not yet announced where it listens.
bool EmbeddedServer::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running && m_port > 0;
}

void EmbeddedServer::publishSettings() const
{
    frame::Settings::setValue(QStringLiteral("server/url"), QStringLiteral("127.0.0.1"));
    frame::Settings::setValue(QStringLiteral("server/port"), m_port);
    frame::Settings::setValue(QStringLiteral("server/token"), m_token);
}

}  // namespace host
