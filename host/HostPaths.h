#pragma once

#include <QString>

namespace host {

// Where the host looks for its settings, its data and its plug-ins.
struct HostPaths
{
    static QString defaultConfigFile();  // <user config dir>/fiscal-desktop.ini
    static QString dataDir();            // FISCAL_DATA_DIR, else the user's data dir
    static QString pluginDir();          // "host/plugins" setting, else the host's folder
    static QString serverProgram();      // fiscal-server beside the host executable
};

}  // namespace host
