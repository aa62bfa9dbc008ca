/*
 * Opens other screen packages by code on behalf of the loaded ones. install() registers a callback
 * that leads to open(), which gets the package from loaded() and runs its IniProc. Packages stay
 * in the map under a normalized code, so a repeated request reuses the loader.
 */
#include "host/SiblingPackages.h"

#include "frame/core/Interaction.h"
#include "frame/core/LoadBpl.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

namespace host {

SiblingPackages::SiblingPackages(QString folder) : m_folder(std::move(folder)) {}

SiblingPackages::~SiblingPackages()
{
    // The callback holds this object's address, so it is withdrawn before the packages go;
    // otherwise a later request would reach a destroyed object.
    if (m_installed)
        frame::setSiblingOpener({});
    m_packages.clear();
}

QString SiblingPackages::packageName(const QString &screenCode)
{
    return QStringLiteral("pkg_") + screenCode.trimmed().toLower();
}

void SiblingPackages::install()
{
    frame::setSiblingOpener([this](const QString &code) { open(code); });
    m_installed = true;
}

PackageLoader *SiblingPackages::loaded(const QString &screenCode)
{
    // " qmt01000 " and "QMT01000" become the same key, so both share one loader, and packageName()
    // lowers it again to "pkg_qmt01000".
    const QString key = screenCode.trimmed().toUpper();
    auto it = m_packages.find(key);
    if (it != m_packages.end())
        return it->second.get();
    const QString name = packageName(key);
    const QString file = QDir(m_folder).filePath(name + QStringLiteral(".so"));
    // A screen code is letters and digits only, so it can never name a path elsewhere.
    static const QRegularExpression validCode(QStringLiteral("^[A-Z0-9]{1,16}$"));
    // The code is validated first, and the file system is not asked about a name that fails.
    if (!validCode.match(key).hasMatch() || !QFileInfo::exists(file)) {
        frame::Interaction::instance().showMessage(
            frame::Interaction::Icon::Error,
            QStringLiteral("O módulo %1 não está instalado (%2 não foi encontrado em %3).")
                .arg(key, name, QDir::toNativeSeparators(m_folder)));
        return nullptr;
    }
    auto package = std::make_unique<PackageLoader>(m_folder, name);
    package->load();
    // Stored only after load() has succeeded: when it throws, nothing is kept and the next request
    // tries again.
    return m_packages.emplace(key, std::move(package)).first->second.get();
}

void SiblingPackages::open(const QString &screenCode)
{
    // The request comes from inside another package, so a load failure ends here as a message. The
    // loader's texts were made with toStdString(), which is UTF-8, hence the conversion back.
    try {
        if (PackageLoader *package = loaded(screenCode))
            package->iniProc();
    } catch (const std::exception &e) {
        frame::Interaction::instance().showMessage(frame::Interaction::Icon::Error,
                                                   QString::fromUtf8(e.what()));
    }
}

}  // namespace host
