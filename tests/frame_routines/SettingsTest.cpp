/*
 * Checks which source wins when Settings looks up a key, using an INI file in a temporary
 * directory, real environment variables and values set in the process. The chosen file, the
 * environment and the overrides are shared by the whole process, so each test takes down what it
 * set before it ends.
 */
#include "frame/core/Settings.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace frame;

namespace {

// Which source a setting comes from when several give it: a value set in the process
// first, then the FISCAL_<GROUP>_<KEY> environment variable, then the INI file, then the
// caller's default.
TEST(SettingsTest, TheProcessThenTheEnvironmentThenTheIniFileWin)
{
    struct Case
    {
        const char *name;
        // Optional keeps absent apart from empty: {} leaves the source out, while "" is a value
        // that is present and can win.
        std::optional<const char *> ini;  // nullopt: not in the file
        std::optional<const char *> environment;
        std::optional<const char *> process;
        const char *expected;
    };
    const Case cases[] = {
        {"nothing: the default", {}, {}, {}, "padrão"},
        {"file only", "8091", {}, {}, "8091"},
        {"environment only", {}, "8092", {}, "8092"},
        {"environment over file", "8091", "8092", {}, "8092"},
        {"an empty environment value still counts", "8091", "", {}, ""},
        {"process over both", "8091", "8092", "8093", "8093"},
        {"process over file", "8091", {}, "8093", "8093"},
    };
    const QTemporaryDir dir;
    // The fatal checks stand before any shared state is touched, since leaving early would skip
    // the cleanup at the end.
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("fiscal.ini"));
    const char *variable = "FISCAL_SERVER_PORT";
    // Ties the literal to the name Settings derives; with another name the cases would set a
    // variable that is not read.
    ASSERT_EQ(Settings::environmentName(QStringLiteral("server/port")), QLatin1String(variable));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The block closes before setFile because QSettings writes pending changes when it is
            // destroyed, and the file has to be complete by then.
            QSettings file(ini, QSettings::IniFormat);
            // The cases reuse one file, so without this the 8091 of "file only" would still be
            // there in "environment only".
            file.clear();
            if (c.ini)
                file.setValue(QStringLiteral("server/port"), QString::fromUtf8(*c.ini));
        }
        Settings::setFile(ini);
        // A variable also outlasts its case: "process over both" sets 8092, and "process over
        // file" needs it gone.
        if (c.environment)
            qputenv(variable, QByteArray(*c.environment));
        else
            qunsetenv(variable);
        Settings::clearOverrides();
        if (c.process)
            Settings::setValue(QStringLiteral("server/port"), QString::fromUtf8(*c.process));

        EXPECT_EQ(Settings::text(QStringLiteral("server/port"), QStringLiteral("padrão")),
                  QString::fromUtf8(c.expected));
    }
    qunsetenv(variable);
    Settings::clearOverrides();
    Settings::setFile(QString());
}

// Each key has its own variable: the group and key in capitals, joined by "_"; another
// key's variable or a lower-case name changes nothing.
TEST(SettingsTest, OnlyTheKeysOwnVariableOverridesIt)
{
    const QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("fiscal.ini"));
    {
        QSettings file(ini, QSettings::IniFormat);
        file.setValue(QStringLiteral("server/url"), QStringLiteral("servidor.ini"));
        file.setValue(QStringLiteral("database/product"), QStringLiteral("sqlite"));
    }
    Settings::setFile(ini);
    Settings::clearOverrides();
    // Belongs to server/port, so it must not affect the lookup of server/url below.
    qputenv("FISCAL_SERVER_PORT", "9000");
    qputenv("fiscal_server_url", "minusculas");
    // The one variable here that carries the exact name of a key read below, so sqlite from the
    // file gives way to postgresql, while server/url keeps its file value.
    qputenv("FISCAL_DATABASE_PRODUCT", "postgresql");

    EXPECT_EQ(Settings::text(QStringLiteral("server/url")), QStringLiteral("servidor.ini"));
    EXPECT_EQ(Settings::text(QStringLiteral("database/product")), QStringLiteral("postgresql"));
    EXPECT_EQ(Settings::environmentName(QStringLiteral("database/product")),
              QStringLiteral("FISCAL_DATABASE_PRODUCT"));

    qunsetenv("FISCAL_SERVER_PORT");
    qunsetenv("fiscal_server_url");
    qunsetenv("FISCAL_DATABASE_PRODUCT");
    Settings::setFile(QString());
}

}  // namespace
