/*
 * Checks how LoadBPL() opens another screen's package once the host has installed its
 * SiblingPackages over a folder. Problems show up as messages in the scripted interaction.
 * Successful loads are measured through counters that the test package exports, so a test can see
 * how often it was initialized, opened and finalized.
 */
#include "host/SiblingPackages.h"

#include "frame/core/LoadBpl.h"
#include "tests/support/ScriptedInteraction.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Kind = testsupport::ScriptedInteraction::Kind;

namespace {

// The counters of the test sibling package, read from the copy the host loaded.
struct SiblingCounters
{
    explicit SiblingCounters(const QString &file) : library(file) {}
    int value(const char *name)
    {
        // A missing symbol gives -1, which keeps it apart from a counter that is still 0.
        auto *counter = reinterpret_cast<int *>(library.resolve(name));
        return counter ? *counter : -1;
    }
    QLibrary library;
};

class SiblingPackagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        scope = std::make_unique<frame::ScopedInteraction>(interaction);
    }
    void TearDown() override { scope.reset(); }

    QString installTestSibling(const QString &screenCode)
    {
        const QString target =
            folder.filePath(SiblingPackages::packageName(screenCode) + QStringLiteral(".so"));
        // EXPECT is used because GoogleTest's ASSERT macros cannot leave a function that returns a
        // value.
        EXPECT_TRUE(QFile::copy(QStringLiteral(FISCAL_TEST_SIBLING), target));
        return target;
    }

    using SiblingPackages = host::SiblingPackages;
    QTemporaryDir folder;
    testsupport::ScriptedInteraction interaction;
    std::unique_ptr<frame::ScopedInteraction> scope;
};

}  // namespace

TEST_F(SiblingPackagesTest, MissingOrMisnamedPackageIsToldNotInstalled)
{
    struct Case
    {
        const char *code;
        const char *shown;  // the code as the message names it
    };
    // The folder is empty, so each code must give one error, with the code in upper case.
    const Case cases[] = {{"QMT01000", "QMT01000"}, {"vtr81100", "VTR81100"}, {"../x", "../X"}};
    host::SiblingPackages siblings(folder.path());
    siblings.install();
    for (const Case &c : cases) {
        interaction.clear();
        frame::LoadBPL(QString::fromLatin1(c.code));
        const auto messages = interaction.entries(Kind::Message);
        ASSERT_EQ(messages.size(), 1) << c.code;
        EXPECT_EQ(messages.first().icon, frame::Interaction::Icon::Error);
        EXPECT_TRUE(messages.first().text.startsWith(
            QStringLiteral("O módulo %1 não está instalado").arg(QString::fromLatin1(c.shown))))
            << messages.first().text.toStdString();
    }
}

// The two codes differ only in case and must lead to the same package: one Initialize, two IniProc
// calls, and no Finalize while siblings exists.
TEST_F(SiblingPackagesTest, PackageIsLoadedOnceAndOpenedOnEveryCall)
{
    const QString file = installTestSibling(QStringLiteral("VTR10200"));
    {
        host::SiblingPackages siblings(folder.path());
        siblings.install();
        frame::LoadBPL(QStringLiteral("VTR10200"));
        frame::LoadBPL(QStringLiteral("vtr10200"));
        EXPECT_TRUE(interaction.entries(Kind::Message).isEmpty());
        SiblingCounters counters(file);
        EXPECT_EQ(counters.value("siblingInitializeCalls"), 1);
        EXPECT_EQ(counters.value("siblingIniProcCalls"), 2);
        EXPECT_EQ(counters.value("siblingFinalizeCalls"), 0);
    }
    // Finalize must have run once when siblings was destroyed. The counters keep their values
    // because the QLibrary in the block above also loaded the file and never called unload(), so
    // it stays in memory.
    SiblingCounters counters(file);
    EXPECT_EQ(counters.value("siblingFinalizeCalls"), 1);
}

// No SiblingPackages object exists in this test, so the message has to come from LoadBPL() on its
// own.
TEST_F(SiblingPackagesTest, WithoutTheHostLoadBplStillSaysNotInstalled)
{
    frame::LoadBPL(QStringLiteral("QMT01000"));
    const QStringList texts = interaction.texts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.first().startsWith(QStringLiteral("O módulo QMT01000 não está instalado")));
}
