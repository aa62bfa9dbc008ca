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

std::unique_ptr<testsupport::TestDatabase> g_database;
std::unique_ptr<testsupport::InProcessServer> g_server;
const QByteArray kToken = QByteArrayLiteral("token-dos-testes-do-pacote");

}  // namespace

void PackageTest::SetUpTestSuite()
{
    QString why;
    g_database = testsupport::TestDatabase::create(testsupport::Backend::SQLite, &why);
    ASSERT_TRUE(g_database) << why.toStdString();
    server::MethodTable table;
    server::registerMethods(table);
    testsupport::ServerConfig config;
    config.token = kToken;
    config.seed = QStringLiteral("demo");
    g_server = std::make_unique<testsupport::InProcessServer>(g_database->url(), table, config);
}

void PackageTest::TearDownTestSuite()
{
    g_server.reset();
    g_database.reset();
}

QSqlDatabase PackageTest::database()
{
    return g_database->connection();
}

int PackageTest::serverPort()
{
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
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int port = probe.serverPort();
    probe.close();
    frame::Settings::setValue(QStringLiteral("server/url"), QStringLiteral("127.0.0.1"));
    frame::Settings::setValue(QStringLiteral("server/port"), port);
}

void PackageTest::settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void PackageTest::SetUp()
{
    frame::Settings::setFile(QString());
    frame::Settings::clearOverrides();
    pointAtServer();
    m_scope = std::make_unique<frame::ScopedInteraction>(interaction);
    // The lookups read the server's database, as with the embedded server.
    host::SharedDbModule::open(g_database->url().path);
    window = std::make_unique<host::MainWindow>();
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Initialize();
}

void PackageTest::TearDown()
{
    Finalize();
    settle();
    window.reset();
    host::SharedDbModule::close();
    m_scope.reset();
    frame::Settings::clearOverrides();
}
