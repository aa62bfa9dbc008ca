/*
 * Loads a screen package from a folder by name, reads the list of units it describes and unloads
 * it again. The failure cases check the message that load() throws when the library is absent or
 * lacks a function that the host needs.
 */
#include "host/PackageLoader.h"

#include "frame/core/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

QString binDir()
{
    return QFileInfo(QStringLiteral(FISCAL_PACKAGE_FILE)).absolutePath();
}

// Returns the message of the failed load, or an empty string if the load succeeded, which then
// fails the caller's comparison with the expected beginning.
std::string loadError(const QString &folder, const QString &name)
{
    host::PackageLoader loader(folder, name);
    try {
        loader.load();
    } catch (const std::runtime_error &e) {
        return e.what();
    }
    return {};
}

}  // namespace

TEST(PackageLoaderTest, LoadsThePackageAndReadsItsDescriptor)
{
    host::PackageLoader loader(binDir(), QStringLiteral("pkg_vtr80900"));
    loader.load();
    ASSERT_TRUE(loader.isLoaded());
    const QStringList units = loader.units();
    ASSERT_EQ(units.size(), 15);
    EXPECT_EQ(units.first(), QStringLiteral("Cli_vtr80900"));
    EXPECT_EQ(units.last(), QStringLiteral("Cli_vtr80915"));
    loader.unload();
    EXPECT_FALSE(loader.isLoaded());
}

TEST(PackageLoaderTest, MissingPackageOrExportIsAClearError)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A shared library that is no screen package.
    ASSERT_TRUE(QFile::copy(QStringLiteral(FISCAL_NOT_A_PACKAGE),
                            folder.filePath(QStringLiteral("pkg_semfuncoes.so"))));
    // The first package is not in the temporary folder at all. The second is there and is a
    // loadable library, but has no Initialize, so the error must name that function.
    struct Case
    {
        const char *name;
        const char *expected;
    };
    const Case cases[] = {
        {"pkg_vtr80900", "O pacote pkg_vtr80900 não pôde ser carregado"},
        {"pkg_semfuncoes",
         "O pacote pkg_semfuncoes está incompleto: a função Initialize não foi "
         "encontrada."},
    };
    for (const Case &c : cases) {
        const QString error =
            QString::fromStdString(loadError(folder.path(), QString::fromLatin1(c.name)));
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.expected))) << error.toStdString();
    }
}
