/*
 * Looks a setting up in the in-process overrides, then the environment, then the INI file, and
 * gives the caller's default when none has it. The file path and the overrides live in one static
 * state, and each access to them takes its mutex.
 */
#include "frame/core/Settings.h"

#include <QHash>
#include <QMutex>
#include <QSettings>

namespace frame {

namespace {

struct SettingsState
{
    QMutex mutex;
    QString path;
    QHash<QString, QVariant> overrides;
};

SettingsState &state()
{
    static SettingsState s;
    return s;
}

}  // namespace

void Settings::setFile(const QString &iniPath)
{
    QMutexLocker lock(&state().mutex);
    state().path = iniPath;
}

QString Settings::file()
{
    QMutexLocker lock(&state().mutex);
    return state().path;
}

QString Settings::environmentName(const QString &key)
{
    // No underscore is put between the words of a key: "server/connectTimeout" becomes
    // FISCAL_SERVER_CONNECTTIMEOUT.
    QString name = QStringLiteral("FISCAL_") + key.toUpper();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name;
}

QVariant Settings::value(const QString &key, const QVariant &defaultValue)
{
    QString path;
    {
        QMutexLocker lock(&state().mutex);
        const auto it = state().overrides.constFind(key);
        // An override counts by its presence, so even an invalid QVariant stored under the key
        // ends the search here.
        if (it != state().overrides.constEnd())
            return *it;
        // Copied out so that the environment and the file are read without holding the lock.
        path = state().path;
    }
    const QByteArray env = qgetenv(environmentName(key).toLatin1().constData());
    // A null array means the variable is unset; one set to an empty text still wins over the file.
    if (!env.isNull())
        return QString::fromUtf8(env);
    if (!path.isEmpty()) {
        const QSettings ini(path, QSettings::IniFormat);
        if (ini.contains(key))
            return ini.value(key);
    }
    return defaultValue;
}

QString Settings::text(const QString &key, const QString &defaultValue)
{
    return value(key, defaultValue).toString();
}

void Settings::setValue(const QString &key, const QVariant &value)
{
    QMutexLocker lock(&state().mutex);
    state().overrides.insert(key, value);
}

void Settings::clearOverrides()
{
    QMutexLocker lock(&state().mutex);
    state().overrides.clear();
}

}  // namespace frame
