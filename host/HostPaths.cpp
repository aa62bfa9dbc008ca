/*
 * Works out file locations from the user's standard folders, the executable's folder, one
 * environment variable and one setting. The functions only build paths: none of them checks that
 * the target exists or creates it.
 */
#include "host/HostPaths.h"

#include "frame/core/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace host {

QString HostPaths::defaultConfigFile()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(dir).filePath(QStringLiteral("fiscal-desktop/fiscal-desktop.ini"));
}

QString HostPaths::dataDir()
{
    const QString configured = qEnvironmentVariable("FISCAL_DATA_DIR");
    // A configured folder is used exactly as given, with no application subfolder added.
    if (!configured.isEmpty())
        return configured;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(dir).filePath(QStringLiteral("fiscal-desktop"));
}

QString HostPaths::pluginDir()
{
    // Read on each call, so the settings must be in place before the first package is loaded.
    const QString configured = frame::Settings::text(QStringLiteral("host/plugins"));
    return configured.isEmpty() ? QCoreApplication::applicationDirPath() : configured;
}

QString HostPaths::serverProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fiscal-server"));
}

}  // namespace host
