/*
 * Gives the package tests their surroundings. A database and an in-process server are made once
 * per suite and shared by its tests, so rows written by one test are still there for the next.
 * Around every test, SetUp resets the settings, installs the scripted interaction, opens the
 * shared database and the main window and loads the units, and TearDown undoes this. A null
 * g_database marks a suite that could not start.
 */
#include "PackageFixture.h"

#include "frame/core/Settings.h"
#include "host/SharedDbModule.h"
#include "package/Exports.h"
#include "server/methods/Methods.h"
#include "server/rpc/MethodTable.h"
#include "tests/support/ServerFixture.h"

#include <QApplication>
#include <QTcpServer>
#include <QTest>

namespace {

// Owned for the whole suite. The server works on this database's URL, so the database is created
// first and released last.
std::unique_ptr<testsupport::TestDatabase> g_database;
std::unique_ptr<testsupport::InProcessServer> g_server;
QString g_unavailable;  // why the suite's database could not be made
const QByteArray kToken = QByteArrayLiteral("token-dos-testes-do-pacote");

// SQLite unless the suite is registered to run on PostgreSQL too (TEST_PACKAGE_BACKEND).
testsupport::Backend suiteBackend()
{
    return qEnvironmentVariable("TEST_PACKAGE_BACKEND") == u"postgresql"
               ? testsupport::Backend::PostgreSQL
               : testsupport::Backend::SQLite;
}

// The lookups read the server's database, as with the embedded server.
void openSharedDatabase()
{
    const server::DatabaseUrl &url = g_database->url();
    if (g_database->backend() == testsupport::Backend::SQLite) {
        host::SharedDbModule::open(url.path);
        return;
    }
    // A PostgreSQL connection is described by settings, which must be written before open() is
    // called; SQLite needs just the path of its file.
    const std::pair<const char *, QVariant> settings[] = {
        {"database/product", QStringLiteral("postgresql")},
        {"database/name", url.database},
        {"database/host", url.host},
        {"database/port", url.port},
        {"database/user", url.user},
        {"database/password", url.password}};
    for (const auto &[key, value] : settings)
        frame::Settings::setValue(QString::fromLatin1(key), value);
    host::SharedDbModule::open(QString());
}

}  // namespace

void PackageTest::SetUpTestSuite()
{
    g_unavailable.clear();
    g_database = testsupport::TestDatabase::create(suiteBackend(), &g_unavailable);
    if (!g_database) {
        // A missing PostgreSQL skips the suite, or fails it where every backend must run.
        ASSERT_FALSE(suiteBackend() == testsupport::Backend::SQLite ||
                     testsupport::requireAllBackends())
            << g_unavailable.toStdString();
        return;
    }
    server::MethodTable table;
    server::registerMethods(table);
    testsupport::ServerConfig config;
    config.token = kToken;
    config.seed = QStringLiteral("demo");
    g_server = std::make_unique<testsupport::InProcessServer>(g_database->url(), table, config);
}

void PackageTest::TearDownTestSuite()
{
    // The server goes first, while the database it works on still exists.
    g_server.reset();
    g_database.reset();
}

QSqlDatabase PackageTest::database()
{
    return g_database->connection();
}

int PackageTest::serverPort()
{
    // Port 0 stands for a server that was not started.
    return g_server ? g_server->port() : 0;
}

void PackageTest::pointAtServer()
{
    frame::Settings::setValue(QStringLiteral("server/url"), QStringLiteral("127.0.0.1"));
    frame::Settings::setValue(QStringLiteral("server/port"), serverPort());
    frame::Settings::setValue(QStringLiteral("server/token"), QString::fromLatin1(kToken));
}

void PackageTest::pointAtClosedPort()
{
    // A port that was free a moment ago: nothing listens there.
    QTcpServer probe;
    // Without a port argument the system picks a free one, which is read back before the probe
    // closes and frees it.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int port = probe.serverPort();
    probe.close();
    frame::Settings::setValue(QStringLiteral("server/url"), QStringLiteral("127.0.0.1"));
    frame::Settings::setValue(QStringLiteral("server/port"), port);
}

void PackageTest::settle()
{
    // processEvents() leaves deferred deletes alone when called outside an event loop, so they are
    // sent explicitly. Handling one event can post another, such as a close that schedules a
    // delete, hence several rounds.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void PackageTest::SetUp()
{
    if (!g_database)
        GTEST_SKIP() << g_unavailable.toStdString();
    frame::Settings::setFile(QString());
    frame::Settings::clearOverrides();
    pointAtServer();
    // Installed before the window and the units exist, so that a message or dialog they raise is
    // recorded and does not wait for a user.
    m_scope = std::make_unique<frame::ScopedInteraction>(interaction);
    openSharedDatabase();
    window = std::make_unique<host::MainWindow>();
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Initialize();
}

void PackageTest::TearDown()
{
    // TearDown also runs after SetUp skipped the test, when there is nothing to undo.
    if (!g_database)
        return;
    // The units are finalized while the window and the database are still there, and settle() runs
    // the deletes this queued before the window goes.
    Finalize();
    settle();
    window.reset();
    host::SharedDbModule::close();
    m_scope.reset();
    frame::Settings::clearOverrides();
}
