#pragma once

#include "host/MainWindow.h"
#include "tests/support/GridModelContract.h"
#include "tests/support/ScriptedInteraction.h"

#include <QSqlDatabase>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {
class InProcessServer;
class TestDatabase;
}  // namespace testsupport

// The package as the host uses it: loaded units (Initialize ... Finalize), the host's main
// window with its MDI area, the scripted interaction service and, for the suites that need
// it, the real server on a seeded SQLite database.
class PackageTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The settings point at the suite's server; pointAtClosedPort() at nothing.
    static void pointAtServer();
    static void pointAtClosedPort();
    static int serverPort();
    // A direct connection to the suite's database, for setting rows up and reading them.
    static QSqlDatabase database();

    // Lets queued work run: activations, deferred deletes.
    static void settle();

    GridModelContract contract;  // every screen's grids keep Qt's model contract
    testsupport::ScriptedInteraction interaction;
    std::unique_ptr<host::MainWindow> window;

private:
    std::unique_ptr<frame::ScopedInteraction> m_scope;
};

// A child of `form` by name; a missing one fails the test.
template <typename T>
T *child(QWidget *form, const char *name)
{
    T *found = form ? form->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(found, nullptr) << name;
    return found;
}
