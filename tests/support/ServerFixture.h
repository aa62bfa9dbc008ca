#pragma once

#include "frame/wire/Rpc.h"
#include "frame/wire/Value.h"
#include "server/database/Connection.h"
#include "server/database/DatabaseUrl.h"
#include "server/rpc/MethodTable.h"
#include "server/transport/HttpOptions.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace httplib {
class Client;
}

namespace server {
class HttpServer;
}

namespace testsupport {

enum class Backend { SQLite, PostgreSQL };
QString backendName(Backend backend);

// TEST_REQUIRE_ALL_BACKENDS=1: a backend that cannot be reached fails instead of skipping.
bool requireAllBackends();

// A fresh, empty database for one test: a SQLite file in a temporary folder, or a
// PostgreSQL database with a unique name made on TEST_PG_HOST (TEST_PG_PORT,
// TEST_PG_USER, TEST_PG_PASSWORD) and dropped when the object goes.
class TestDatabase final
{
public:
    // Null, with *why filled in, when the backend is not available here.
    static std::unique_ptr<TestDatabase> create(Backend backend, QString *why);
    ~TestDatabase();

    Backend backend() const { return m_backend; }
    const server::DatabaseUrl &url() const { return m_url; }
    // A direct connection through the server's own interface, for setting up and checking
    // rows; one thread (the test's) uses it.
    sql::Connection &direct();
    // The same database through Qt SQL, as the client's lookups reach it.
    QSqlDatabase connection();

private:
    TestDatabase() = default;

    Backend m_backend = Backend::SQLite;
    server::DatabaseUrl m_url;
    QString m_connectionName;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<sql::Connection> m_direct;
};

// The method table fiscal-server runs: the catalogue with every implementation built.
server::MethodTable builtMethods();

struct ServerConfig
{
    // Every member has an initialiser, so a designated initialiser may leave any out.
    QByteArray token{};
    QString user = QStringLiteral("teste");  // the start token's user
    QString seed{};                          // "", "reference" or "demo"
    int workers = 4;
    bool prepare = true;  // false: serve the database as it is (e.g. one that cannot open)
    // Changes the front's other settings (limits, timeouts, authentication) for one test.
    std::function<void(server::HttpOptions &)> adjust{};
};

// The real server in this process on a free loopback port, on the given database (whose
// schema and seed it prepares first, as fiscal-server does at start). Typical use:
//   FISCAL_OPEN_TEST_DATABASE(m_db, Backend::SQLite);
//   m_server = std::make_unique<InProcessServer>(m_db->url(), builtMethods(),
//                                                ServerConfig{.seed = u"demo"_s});
//   m_client = std::make_unique<RawClient>(m_server->port());
class InProcessServer final
{
public:
    InProcessServer(const server::DatabaseUrl &url, server::MethodTable table,
                    ServerConfig config = {});
    ~InProcessServer();

    int port() const { return m_port; }
    // Stops the server as SIGTERM does and waits until it is done; the destructor then has
    // nothing left to do.
    void stop();

private:
    server::MethodTable m_table;
    std::unique_ptr<server::HttpServer> m_http;
    std::thread m_thread;
    int m_port = -1;
};

struct HttpReply
{
    int status = 0;  // 0 when no answer came
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;

    QByteArray header(const QByteArray &name) const;
};

using Headers = QList<std::pair<QByteArray, QByteArray>>;

// A tiny blocking HTTP client with keep-alive on one loopback port. Destroy it before the
// server: a connected keep-alive client holds the server's stop.
class RawClient final
{
public:
    explicit RawClient(int port, QByteArray token = {});
    ~RawClient();

    HttpReply post(const QByteArray &body, const Headers &headers = {});  // to the RPC path
    HttpReply get(const QByteArray &path);
    // A JSON-RPC call; an HTTP status other than 200 becomes a reply with code = status.
    frame::rpc::Reply call(const QString &method, const frame::ValueList &params = {});

private:
    QByteArray m_token;
    std::unique_ptr<httplib::Client> m_client;
    qint64 m_nextId = 1;
};

}  // namespace testsupport

// In SetUp: opens a fresh database of the backend into ptr, or skips (fails under
// TEST_REQUIRE_ALL_BACKENDS=1) when the backend is not available.
#define FISCAL_OPEN_TEST_DATABASE(ptr, backend)                        \
    do {                                                               \
        QString why_;                                                  \
        (ptr) = ::testsupport::TestDatabase::create((backend), &why_); \
        if (!(ptr)) {                                                  \
            if (::testsupport::requireAllBackends())                   \
                FAIL() << why_.toStdString();                          \
            GTEST_SKIP() << why_.toStdString();                        \
        }                                                              \
    } while (false)
