#pragma once

#include <QString>
#include <QVariant>

namespace frame {

// Host settings: an INI file, each key overridable from the environment as
// FISCAL_<GROUP>_<KEY> in capitals ("server/port" -> FISCAL_SERVER_PORT).
// Secrets (tokens, passwords) are read here and never logged.
class Settings
{
public:
    static void setFile(const QString &iniPath);  // empty: no file, environment only
    static QString file();
    static QVariant value(const QString &key, const QVariant &defaultValue = QVariant());
    static QString text(const QString &key, const QString &defaultValue = QString());
    static void setValue(const QString &key, const QVariant &value);  // in-process override
    static void clearOverrides();
    static QString environmentName(const QString &key);
};

}  // namespace frame
