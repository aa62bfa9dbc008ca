/*
 * Checks the application server that the host runs as a child program: reading the port it
 * announces, starting and stopping it on a database file, and reaching it from the client
 * connection. The order in a full run is start(), publishSettings(), which makes the address and
 * token known to NetConnection, then the calls, disconnect and stop(). The tests start the real
 * server program on a database in a temporary folder.
 */
#include "host/EmbeddedServer.h"

#include "frame/core/NetConnection.h"
#include "frame/core/Settings.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <stdexcept>

TEST(EmbeddedServerTest, ReadsOnlyTheLoopbackListeningLine)
{
    struct Case
    {
        const char *line;
        int port;
    };
    const Case cases[] = {
        {"listening on 127.0.0.1:41234", 41234},
        {"listening on 127.0.0.1:8090  ", 8090},
        {"listening on 0.0.0.0:8090", 0},
        {"listening on 127.0.0.1:99999", 0},
        {"fiscal-server: banco sqlite, 63 métodos disponíveis", 0},
        {"", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(host::EmbeddedServer::parseListeningLine(QString::fromUtf8(c.line)), c.port)
            << c.line;
}

// Both passes use the same database file. The first has to create and seed it, and the second must
// find it there and leave it unseeded.
TEST(EmbeddedServerTest, StartsSeedsOnceServesTheHostAndStops)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    host::EmbeddedServer::Options options;
    options.program = QStringLiteral(FISCAL_SERVER_EXE);
    options.database = dir.filePath(QStringLiteral("fiscal.db"));
    QString firstToken;
    for (const bool newFile : {true, false}) {
        SCOPED_TRACE(newFile ? "new file" : "existing file");
        host::EmbeddedServer server(options);
        server.start();
        EXPECT_TRUE(server.isRunning());
        EXPECT_GT(server.port(), 0);
        EXPECT_EQ(server.seeded(), newFile);
        EXPECT_EQ(server.token().size(), 64);
        // In the second pass this shows that a restart makes a new token.
        EXPECT_NE(server.token(), firstToken);
        firstToken = server.token();

        // The package's connection reaches it through the published settings.
        frame::Settings::clearOverrides();
        server.publishSettings();
        frame::NetConnection net;
        EXPECT_NO_THROW(net.connect());
        EXPECT_TRUE(net.connected());
        const frame::ServerResult result = net.call(QStringLiteral("getParametros"));
        EXPECT_FALSE(result.isError) << result.message.toStdString();
        net.disconnect();

        server.stop();
        EXPECT_FALSE(server.isRunning());
        // The overrides are shared by the whole process, so the stopped server's settings must not
        // reach the next pass or test.
        frame::Settings::clearOverrides();
    }
    EXPECT_TRUE(QFileInfo::exists(options.database));
}

// The embedded server's token stands for whoever runs the host: the audit log names them.
TEST(EmbeddedServerTest, ChangesAreAuditedUnderTheOperatingSystemUser)
{
    // getpwuid() returns a pointer to storage that a later call may overwrite, so the name is
    // copied into login straight away.
    const passwd *account = ::getpwuid(::getuid());
    ASSERT_TRUE(account && account->pw_name);
    const QString login = QString::fromLocal8Bit(account->pw_name);
    EXPECT_EQ(host::EmbeddedServer::loginName(), login);

    QTemporaryDir dir;
    host::EmbeddedServer::Options options;
    options.program = QStringLiteral(FISCAL_SERVER_EXE);
    options.database = dir.filePath(QStringLiteral("fiscal.db"));
    {
        host::EmbeddedServer server(options);
        server.start();
        frame::Settings::clearOverrides();
        server.publishSettings();
        frame::NetConnection net;
        net.connect();
        const frame::ServerResult rules =
            net.call(QStringLiteral("GetRegra"),
                     {frame::Value(QStringLiteral("T")), frame::Value(QString())});
        ASSERT_FALSE(rules.isError) << rules.message.toStdString();
        const frame::DataPacket list = rules.value.toPacket();
        ASSERT_FALSE(list.rows.isEmpty());
        // A copy, because the delta needs the row both as it was read and as it is changed.
        frame::Row renamed = list.rows.first();
        renamed[list.fieldIndex(u"NMREGRAFISC")] = QStringLiteral("Renomeada no teste");
        frame::DeltaPacket delta{list.fields,
                                 {{frame::ChangeOp::Update, list.rows.first(), renamed}}};
        const frame::ServerResult saved =
            net.call(QStringLiteral("SetRegra"), {frame::Value::fromDelta(delta)});
        EXPECT_FALSE(saved.isError) << saved.message.toStdString();
        net.disconnect();
        frame::Settings::clearOverrides();
    }
    QStringList users;
    {
        // The inner block ends the lives of db and query before removeDatabase(), which warns
        // about a connection still in use otherwise.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("audit"));
        db.setDatabaseName(options.database);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT NMUSUARIO FROM AUDITLOG")));
        while (query.next())
            users.append(query.value(0).toString());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("audit"));
    // Without this check an empty log would pass, since the next line builds its expected list
    // with as many entries as were read.
    EXPECT_FALSE(users.isEmpty());
    EXPECT_EQ(users, QStringList(users.size(), login));
}

// A failed start must throw std::runtime_error. The test compares only the beginning of the
// message, so a reason may follow it.
TEST(EmbeddedServerTest, MissingProgramIsAClearError)
{
    host::EmbeddedServer::Options options;
    options.program = QStringLiteral("/nao/existe/fiscal-server");
    options.database = QStringLiteral("fiscal.db");
    host::EmbeddedServer server(options);
    try {
        server.start();
        FAIL() << "started without a program";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            QStringLiteral("Não foi possível iniciar o servidor de aplicação")))
            << e.what();
    }
}
