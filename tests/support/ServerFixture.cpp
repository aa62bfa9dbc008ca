/*
 * Gives server tests a throwaway database, the HTTP server on a thread of the test process and a
 * blocking client to talk to it. The url() of a TestDatabase goes to InProcessServer, which
 * prepares the schema if asked, binds a port and starts its thread; a RawClient then connects to
 * port(). Since each builds on the one before, they must go in reverse order, the database last.
 */
#include "tests/support/ServerFixture.h"

#include "server/DatabaseSetup.h"
#include "server/database/DatabaseError.h"
#include "server/methods/Methods.h"
#include "server/transport/HttpServer.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace testsupport {

namespace {

// Numbers both the database names and the Qt connection names; atomic, so two threads cannot draw
// the same one.
std::atomic<int> s_serial{0};

server::DatabaseUrl postgresUrl(const QString &database)
{
    server::DatabaseUrl url;
    url.product = server::DatabaseUrl::Product::PostgreSQL;
    url.host = qEnvironmentVariable("TEST_PG_HOST");
    url.port = qEnvironmentVariableIntValue("TEST_PG_PORT");
    // qEnvironmentVariableIntValue() gives 0 for an unset or non-numeric variable, so both fall
    // back to PostgreSQL's usual port.
    if (url.port == 0)
        url.port = 5432;
    url.user = qEnvironmentVariable("TEST_PG_USER", u"postgres"_s);
    url.password = qEnvironmentVariable("TEST_PG_PASSWORD");
    url.database = database;
    return url;
}

// Runs one statement on the maintenance database; empty on success, else why not.
QString onMaintenance(const QString &statement)
{
    try {
        // A database cannot be created or dropped through a connection to itself, so these
        // statements go through the postgres database.
        postgresUrl(u"postgres"_s).connect()->execute(statement);
        return {};
    } catch (const sql::DatabaseError &e) {
        return e.detail();
    }
}

// A Qt SQL connection under this name, tuned as the server tunes its own.
bool openQt(const server::DatabaseUrl &url, const QString &name, QString *reason)
{
    const bool sqlite = url.product == sql::Product::SQLite;
    QSqlDatabase db = QSqlDatabase::addDatabase(sqlite ? u"QSQLITE"_s : u"QPSQL"_s, name);
    if (sqlite) {
        db.setDatabaseName(url.path);
        // Waits up to 10000 ms for a lock held by another connection, such as the server's, before
        // giving up.
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=10000"_s);
    } else {
        db.setHostName(url.host);
        db.setPort(url.port);
        db.setUserName(url.user);
        db.setPassword(url.password);
        db.setDatabaseName(url.database);
    }
    if (!db.open()) {
        *reason = db.lastError().text();
        return false;
    }
    // WAL lets readers go on while another connection writes. SQLite keeps foreign key enforcement
    // per connection, so it has to be set on this one too.
    if (sqlite) {
        QSqlQuery(db).exec(u"PRAGMA journal_mode=WAL"_s);
        QSqlQuery(db).exec(u"PRAGMA foreign_keys=ON"_s);
    }
    return true;
}

// The process id separates test processes running side by side, the serial number calls within one
// process, and the random number later runs that get the same process id. Only lower-case letters,
// digits and underscores occur, so the name can stand unquoted in SQL.
QString uniqueDatabaseName()
{
    return u"fiscal_test_%1_%2_%3"_s.arg(QCoreApplication::applicationPid())
        .arg(++s_serial)
        .arg(QRandomGenerator::global()->generate());
}

}  // namespace

QString backendName(Backend backend)
{
    return backend == Backend::SQLite ? u"SQLite"_s : u"PostgreSQL"_s;
}

bool requireAllBackends()
{
    return qEnvironmentVariable("TEST_REQUIRE_ALL_BACKENDS") == u"1"_s;
}

std::unique_ptr<TestDatabase> TestDatabase::create(Backend backend, QString *why)
{
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<TestDatabase> db(new TestDatabase);
    db->m_backend = backend;
    db->m_connectionName = u"test-direct-%1"_s.arg(++s_serial);
    if (backend == Backend::SQLite) {
        // The folder is removed, with the file in it, when m_dir is destroyed. Only the path is
        // set, so the product stays at DatabaseUrl's default.
        db->m_dir = std::make_unique<QTemporaryDir>();
        db->m_url.path = db->m_dir->filePath(u"fiscal.sqlite"_s);
        return db;
    }
    if (qEnvironmentVariableIsEmpty("TEST_PG_HOST")) {
        *why = u"PostgreSQL não configurado (TEST_PG_HOST)"_s;
        return nullptr;
    }
    db->m_url = postgresUrl(uniqueDatabaseName());
    if (const QString failure = onMaintenance(u"CREATE DATABASE "_s + db->m_url.database);
        !failure.isEmpty()) {
        *why = u"PostgreSQL indisponível: "_s + failure;
        db->m_url.database.clear();  // nothing to drop
        return nullptr;
    }
    return db;
}

TestDatabase::~TestDatabase()
{
    // Both connections close before the database goes: PostgreSQL's is dropped below, and SQLite's
    // folder is removed after this body, when the members are destroyed.
    m_direct.reset();
    if (QSqlDatabase::contains(m_connectionName)) {
        // The false keeps database() from opening a closed connection just to close it. No handle
        // may outlive this line, or removeDatabase() warns that the connection is still in use.
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    // The name is empty when CREATE DATABASE failed. FORCE ends sessions still connected, which
    // would otherwise make the drop fail.
    if (m_backend == Backend::PostgreSQL && !m_url.database.isEmpty())
        onMaintenance(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(m_url.database));
}

sql::Connection &TestDatabase::direct()
{
    // Opened on first use and then kept, so the reference stays valid as long as this object.
    if (!m_direct)
        m_direct = m_url.connect();
    return *m_direct;
}

QSqlDatabase TestDatabase::connection()
{
    // Qt allows a connection to be used only in the thread that created it, so one thread should
    // make all these calls.
    if (!QSqlDatabase::contains(m_connectionName)) {
        QString reason;
        if (!openQt(m_url, m_connectionName, &reason))
            throw std::runtime_error(reason.toStdString());
    }
    return QSqlDatabase::database(m_connectionName);
}

server::MethodTable builtMethods()
{
    server::MethodTable table;
    server::registerMethods(table);
    return table;
}

InProcessServer::InProcessServer(const server::DatabaseUrl &url, server::MethodTable table,
                                 ServerConfig config)
    : m_table(std::move(table))
{
    // Runs before the server exists, so no request can meet a half-built schema.
    if (config.prepare)
        server::prepareDatabase(url, config.seed);
    server::HttpOptions options{
        .token = config.token, .user = config.user, .workers = config.workers};
    // Comes after the config's own values, so it can override the token, user and workers as well.
    if (config.adjust)
        config.adjust(options);
    m_http = std::make_unique<server::HttpServer>(m_table, url, std::move(options));
    // Port 0 lets the system pick a free one, and bind() returns it. Binding before the thread
    // starts means m_port is final once the constructor returns.
    m_port = m_http->bind(u"127.0.0.1"_s, 0);
    if (m_port < 0)
        throw std::runtime_error("no free loopback port");
    m_thread = std::thread([this] { m_http->run(); });
    // Holds the test back until the server runs, so that neither a request nor stop() comes ahead
    // of run().
    while (!m_http->isRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

InProcessServer::~InProcessServer()
{
    stop();
    // Only after the join in stop(), because the thread runs inside m_http.
    m_http.reset();
}

void InProcessServer::stop()
{
    // May run twice, from the test and again from the destructor: m_http still exists, and
    // joinable() is false after the first join.
    m_http->stop();
    if (m_thread.joinable())
        m_thread.join();
}

QByteArray HttpReply::header(const QByteArray &name) const
{
    // HTTP header names ignore case. Of repeated headers the first wins, and a missing one reads
    // the same as an empty one.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

RawClient::RawClient(int port, QByteArray token)
    : m_token(std::move(token)), m_client(std::make_unique<httplib::Client>("127.0.0.1", port))
{
    m_client->set_tcp_nodelay(true);
    m_client->set_keep_alive(true);
    m_client->set_read_timeout(60, 0);
    m_client->set_write_timeout(60, 0);
}

RawClient::~RawClient()
{
    m_client->stop();
}

namespace {

HttpReply toReply(const httplib::Result &result)
{
    HttpReply reply;
    if (!result)
        return reply;
    reply.status = result->status;
    reply.body = QByteArray::fromStdString(result->body);
    for (const auto &[key, value] : result->headers)
        reply.headers.append({QByteArray::fromStdString(key), QByteArray::fromStdString(value)});
    return reply;
}

}  // namespace

HttpReply RawClient::post(const QByteArray &body, const Headers &headers)
{
    httplib::Headers sent;
    if (!m_token.isEmpty())
        sent.emplace("Authorization", "Bearer " + m_token.toStdString());
    // A header given here replaces the one of the same name, even the bearer token. Without
    // erase() both would be sent, as httplib::Headers is a multimap.
    for (const auto &[key, value] : headers) {
        sent.erase(key.toStdString());
        sent.emplace(key.toStdString(), value.toStdString());
    }
    const std::string path = server::HttpServer::rpcPath().toStdString();
    return toReply(m_client->Post(path, sent, body.constData(), size_t(body.size()),
                                  "application/json; charset=utf-8"));
}

HttpReply RawClient::get(const QByteArray &path)
{
    return toReply(m_client->Get(path.toStdString()));
}

frame::rpc::Reply RawClient::call(const QString &method, const frame::ValueList &params)
{
    const HttpReply http = post(frame::rpc::writeRequest(m_nextId++, method, params));
    if (http.status != 200) {
        frame::rpc::Reply reply;
        reply.code = http.status;
        reply.message = QString::fromUtf8(http.body);
        return reply;
    }
    return frame::rpc::parseReply(http.body);
}

}  // namespace testsupport
