/*
 * Loads a package library, resolves its four obligatory exports and keeps the function pointers
 * for later calls. load() must succeed before iniProc() is used, since that call goes straight
 * through a pointer set there. The initialized flag pairs each completed Initialize with one
 * Finalize.
 */
#include "host/PackageLoader.h"

#include <QDir>

#include <stdexcept>

namespace host {

PackageLoader::PackageLoader(const QString &folder, const QString &baseName)
    : m_baseName(baseName), m_library(QDir(folder).filePath(baseName))
{}

PackageLoader::~PackageLoader()
{
    unload();
}

void PackageLoader::load()
{
    if (m_initialized)
        return;
    if (!m_library.load())
        throw std::runtime_error(QStringLiteral("O pacote %1 não pôde ser carregado: %2")
                                     .arg(m_baseName, m_library.errorString())
                                     .toStdString());
    // All exports are looked up before initialize() is called, so an incomplete package throws
    // without having run its Initialize.
    const FiscalProc initialize = required("Initialize");
    m_finalize = required("Finalize");
    m_iniProc = required("IniProc");
    m_info = reinterpret_cast<FiscalInfoProc>(m_library.resolve("GetPackageInfoTable"));
    // The pointer has its own type, so it is resolved separately; required() is called here only
    // to throw the usual message.
    if (!m_info)
        required("GetPackageInfoTable");
    initialize();
    // Set after the call: if Initialize throws, unload() will not run Finalize.
    m_initialized = true;
}

FiscalProc PackageLoader::required(const char *exportName) const
{
    const auto proc = reinterpret_cast<FiscalProc>(m_library.resolve(exportName));
    if (!proc)
        throw std::runtime_error(
            QStringLiteral("O pacote %1 está incompleto: a função %2 não foi encontrada.")
                .arg(m_baseName, QString::fromLatin1(exportName))
                .toStdString());
    return proc;
}

void PackageLoader::unload()
{
    if (m_initialized) {
        m_finalize();
        // Clearing the flag makes a second unload() do nothing and lets a later load() run
        // Initialize again.
        m_initialized = false;
    }
    // Qt objects of the package may still be alive in the host's windows: the library
    // stays mapped until the process ends, as QPluginLoader does for plug-ins.
}

void PackageLoader::iniProc() const
{
    m_iniProc();
}

void PackageLoader::call(const char *exportName) const
{
    // Looked up by name on each call, unlike the exports whose pointers load() keeps.
    required(exportName)();
}

QStringList PackageLoader::units() const
{
    QStringList names;
    const FiscalPackageInfo *info = m_info ? m_info() : nullptr;
    // The version is compared before the unit list is touched, because another version might lay
    // the descriptor out differently. A mismatch gives an empty list, the same as no descriptor.
    if (!info || info->version != kFiscalPackageInfoVersion)
        return names;
    for (int i = 0; i < info->unitCount; ++i)
        names << QString::fromUtf8(info->units[i]);
    return names;
}

}  // namespace host
