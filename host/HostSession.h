#pragma once

#include "host/EmbeddedServer.h"
#include "host/MainWindow.h"
#include "host/PackageLoader.h"
#include "host/SiblingPackages.h"

#include <memory>

namespace host {

// One run of the host: the embedded server when none is configured, the shared database
// module, the main window and the fiscal package. Each step throws std::runtime_error
// with a Portuguese text when it cannot be done.
class HostSession final
{
public:
    HostSession();
    ~HostSession();  // shutdown()

    void startServices();         // server (embedded or configured) and the shared database
    void loadPackage();           // pkg_vtr80900: Initialize
    void openMainScreen() const;  // its IniProc
    void shutdown();              // closes the screens, Finalize, stops the embedded server

    MainWindow &window() { return *m_window; }
    const EmbeddedServer *embeddedServer() const { return m_server.get(); }
    // "127.0.0.1:PORT" of the server the package talks to.
    QString serverAddress() const;

private:
    void startEmbeddedServer();
    void openSharedDatabase();

    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<EmbeddedServer> m_server;
    std::unique_ptr<SiblingPackages> m_siblings;
    std::unique_ptr<PackageLoader> m_package;
};

}  // namespace host
