/*
 * Brings the host up in steps and takes it down in an order that keeps each part alive while
 * another still needs it. startServices() comes first because it settles the server address and
 * the database, then loadPackage(), then openMainScreen(). The window exists from construction on,
 * so it can receive the package's screens.
 */
#include "host/HostSession.h"

#include "host/HostPaths.h"
#include "host/SharedDbModule.h"

#include "frame/core/Settings.h"
#include "frame/core/WebEndpoint.h"

#include <QDir>
#include <QMdiArea>

#include <stdexcept>

namespace host {

HostSession::HostSession() : m_window(std::make_unique<MainWindow>()) {}

HostSession::~HostSession()
{
    shutdown();
}

void HostSession::startServices()
{
    // A blank address counts as not configured, so spaces alone also lead to the embedded server.
    if (frame::Settings::text(QStringLiteral("server/url")).trimmed().isEmpty())
        startEmbeddedServer();
    openSharedDatabase();
}

void HostSession::startEmbeddedServer()
{
    const QString dataDir = HostPaths::dataDir();
    // mkpath also succeeds when the folder already exists, so only a real failure throws.
    if (!QDir().mkpath(dataDir))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta de dados %1.")
                                     .arg(QDir::toNativeSeparators(dataDir))
                                     .toStdString());
    EmbeddedServer::Options options;
    options.program = HostPaths::serverProgram();
    options.database = QDir(dataDir).filePath(QStringLiteral("fiscal.db"));
    m_server = std::make_unique<EmbeddedServer>(options);
    m_server->start();
    // Has to follow start(), which is what obtains the port being published.
    m_server->publishSettings();
}

void HostSession::openSharedDatabase()
{
    // With a configured server there is no embedded file; the empty name leaves the choice to the
    // database settings alone.
    SharedDbModule::open(m_server ? m_server->databaseFile() : QString());
}

void HostSession::loadPackage()
{
    // Installed before the main package loads, so the opener is already registered when that
    // package's Initialize runs.
    m_siblings = std::make_unique<SiblingPackages>(HostPaths::pluginDir());
    m_siblings->install();
    m_package =
        std::make_unique<PackageLoader>(HostPaths::pluginDir(), QStringLiteral("pkg_vtr80900"));
    m_package->load();
}

void HostSession::openMainScreen() const
{
    if (m_package)
        m_package->iniProc();
}

QString HostSession::serverAddress() const
{
    return QStringLiteral("%1:%2").arg(frame::WebURL()).arg(frame::WebPort());
}

// Screens close first, while their package code, the database and the server still work. Finalize
// follows, then the sibling packages and the database connection, and the server goes last. The
// destructor calls this again after an explicit shutdown, which works because each step tolerates
// having been done.
void HostSession::shutdown()
{
    if (m_window) {
        // Each screen's close runs (the main screen disconnects from the server).
        m_window->mdiArea()->closeAllSubWindows();
    }
    if (m_package)
        m_package->unload();
    m_siblings.reset();
    SharedDbModule::close();
    if (m_server)
        m_server->stop();
}

}  // namespace host
