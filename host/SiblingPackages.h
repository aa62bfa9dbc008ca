#pragma once

#include "host/PackageLoader.h"

#include <QString>

#include <map>
#include <memory>

namespace host {

// LoadBPL for the host: a screen code "QMT01000" names the package pkg_qmt01000 in the
// plug-in folder; it is loaded (and initialised) once and its IniProc runs on every call.
// A missing or broken package is told to the user, never thrown at the caller.
class SiblingPackages final
{
public:
    explicit SiblingPackages(QString folder);
    ~SiblingPackages();  // finalises the loaded packages, newest first

    void open(const QString &screenCode);

    // Makes frame::LoadBPL use this object until it is destroyed.
    void install();

    static QString packageName(const QString &screenCode);  // "pkg_qmt01000"

private:
    PackageLoader *loaded(const QString &screenCode);

    QString m_folder;
    std::map<QString, std::unique_ptr<PackageLoader>> m_packages;
    bool m_installed = false;
};

}  // namespace host
