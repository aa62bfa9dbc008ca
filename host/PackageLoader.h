#pragma once

#include "package/Exports.h"

#include <QLibrary>
#include <QString>
#include <QStringList>

namespace host {

// One screen package loaded with QLibrary: Initialize after loading, Finalize before
// unloading. A missing file or export is a std::runtime_error with a Portuguese text.
class PackageLoader final
{
public:
    // `baseName` without prefix folder or suffix ("pkg_vtr80900"), looked up in `folder`.
    PackageLoader(const QString &folder, const QString &baseName);
    ~PackageLoader();  // unload()
    PackageLoader(const PackageLoader &) = delete;
    PackageLoader &operator=(const PackageLoader &) = delete;

    void load();    // loads, checks the exports, runs Initialize
    void unload();  // runs Finalize, unloads
    bool isLoaded() const { return m_initialized; }

    void iniProc() const;
    // Any other export without arguments (a launcher); throws when absent.
    void call(const char *exportName) const;
    // The units the package says it contains; empty when it gives no descriptor.
    QStringList units() const;

    QString fileName() const { return m_library.fileName(); }

private:
    FiscalProc required(const char *exportName) const;

    QString m_baseName;
    mutable QLibrary m_library;
    FiscalProc m_finalize = nullptr;
    FiscalProc m_iniProc = nullptr;
    FiscalInfoProc m_info = nullptr;
    bool m_initialized = false;
};

}  // namespace host
