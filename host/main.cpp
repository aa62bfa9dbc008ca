/*
 * Starts the program either as a desktop session or as an unattended smoke run. Arguments, display
 * and configuration file are checked before QApplication exists, and a refusal there returns 2.
 * After that the settings file is chosen, the session is built, and the interaction service that
 * suits the mode is installed around the run.
 */
#include "host/CommandLine.h"
#include "host/HostPaths.h"
#include "host/HostSession.h"
#include "host/SmokeInteraction.h"
#include "host/SmokeRun.h"

#include "frame/core/Interaction.h"
#include "frame/core/Settings.h"
#include "frame/widgets/QtInteraction.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

void printError(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

// Without a display a window would open nowhere.
bool hasDisplay()
{
    // A platform named in the environment is judged first: "offscreen" means no display even where
    // DISPLAY is set.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (platform.isEmpty() || platform.startsWith("xcb"))
        return x11 || wayland;
    if (platform.startsWith("wayland"))
        return wayland;
    return true;  // framebuffer, VNC and the like bring their own
}

// The smoke run prints one line; the offscreen platform's notices are no news there.
void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}

int runDesktop(host::HostSession &session, frame::QtInteraction &interaction)
{
    interaction.setMainWindow(&session.window());
    try {
        session.startServices();
        session.window().show();
        // Screens start their work on activation; ask for it rather than rely on a
        // window manager to grant it.
        session.window().activateWindow();
        session.loadPackage();
    } catch (const std::exception &e) {
        interaction.showMessage(frame::Interaction::Icon::Error, QString::fromUtf8(e.what()));
        return 1;
    }
    // Connected after the package has loaded, so a request from the window cannot arrive before
    // it. The window is also the context object, so the connection and its reference to the
    // session end with the window.
    QObject::connect(&session.window(), &host::MainWindow::openMainScreenRequested,
                     &session.window(), [&session] { session.openMainScreen(); });
    session.openMainScreen();
    const int code = QApplication::exec();
    session.shutdown();
    return code;
}

}  // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    // Copied before QApplication is constructed, because its constructor removes the options it
    // recognises from argv.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const host::CommandLine line = host::CommandLine::parse(arguments);
    // Requested help goes to standard output with code 0; an error alone sends the usage text to
    // standard error with code 2.
    if (!line.error.isEmpty() || line.help) {
        if (!line.error.isEmpty())
            printError(line.error);
        std::fputs(host::CommandLine::usage().toUtf8().constData(), line.help ? stdout : stderr);
        return line.help ? 0 : 2;
    }
    if (line.smoke) {
        // Qt reads this variable while constructing QApplication, so setting it later would have
        // no effect. It replaces a platform the user had chosen.
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
        if (qEnvironmentVariableIsEmpty("FISCAL_VERBOSE"))
            qInstallMessageHandler(quietHandler);
    } else if (!hasDisplay()) {
        printError(
            QStringLiteral("Nenhum display disponível: use scripts/run --smoke para "
                           "carregar as regras sem display."));
        return 2;
    }
    if (!line.configFile.isEmpty() && !QFileInfo::exists(line.configFile)) {
        printError(QStringLiteral("O arquivo de configuração %1 não existe.").arg(line.configFile));
        return 2;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fiscal-desktop"));
    // Set before HostSession is constructed, so settings read from then on come from this file.
    frame::Settings::setFile(line.configFile.isEmpty() ? host::HostPaths::defaultConfigFile()
                                                       : line.configFile);
    host::HostSession session;
    if (line.smoke) {
        host::SmokeInteraction interaction;
        frame::Interaction::install(&interaction);
        const int code = host::runSmoke(session, interaction);
        // The installed pointer refers to a local object, so it is withdrawn before that object is
        // destroyed.
        frame::Interaction::install(nullptr);
        return code;
    }
    frame::QtInteraction interaction;
    frame::Interaction::install(&interaction);
    const int code = runDesktop(session, interaction);
    frame::Interaction::install(nullptr);
    return code;
}
