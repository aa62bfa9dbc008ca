#include "server/transport/HttpServer.h"

#include "frame/wire/Rpc.h"
#include "server/database/WorkerConnections.h"
#include "server/rpc/MethodTable.h"
#include "server/rpc/RpcHandler.h"
#include "server/transport/AccessTokens.h"
#include "server/transport/Health.h"
#include "server/transport/RequestLog.h"

#include <httplib.h>

using namespace Qt::StringLiterals;

namespace server {

namespace {

constexpr size_t kMaxBody = size_t(64) * 1024 * 1024;
constexpr const char *kJson = "application/json; charset=utf-8";

void reply(httplib::Response &res, int status, const QByteArray &body)
{
    res.status = status;
    res.set_content(body.constData(), size_t(body.size()), kJson);
}

QByteArray refusal(int code, const QString &text)
{
    return frame::rpc::writeError(QByteArrayLiteral("null"), code, text);
}

void denyAccess(httplib::Response &res, const QByteArray &body)
{
    res.set_header("WWW-Authenticate", "Bearer");
    reply(res, 401, body);
}

// Bodies for the statuses cpp-httplib answers by itself.
QString statusText(int status)
{
    switch (status) {
        case 413:
            return u"A requisição tem mais de 64 MiB e foi recusada pelo servidor."_s;
        case 404:
            return u"Endereço não encontrado neste servidor."_s;
        case 400:
            return u"A requisição HTTP está malformada."_s;
        default:
            return u"O servidor recusou a requisição (HTTP %1)."_s.arg(status);
    }
}

}  // namespace

HttpServer::HttpServer(const MethodTable &table, const DatabaseUrl &url, HttpOptions options)
    : m_options(std::move(options)),
      m_tokens(std::make_unique<AccessTokens>(
          url, AccessTokens::Options{m_options.token, m_options.user, m_options.tokenReload})),
      m_connections(std::make_unique<WorkerConnections>(url)),
      m_rpc(std::make_unique<RpcHandler>(table, *m_connections)),
      m_http(std::make_unique<httplib::Server>())
{
    m_tokens->loadAtStart();
    const int workers = std::max(1, m_options.workers);
    m_http->new_task_queue = [workers] { return new httplib::ThreadPool(size_t(workers)); };
    m_http->set_tcp_nodelay(true);
    m_http->set_keep_alive_max_count(1000000);
    m_http->set_payload_max_length(kMaxBody);
    installRoutes();
}

HttpServer::~HttpServer()
{
    stop();
}

QString HttpServer::rpcPath()
{
    return u"/rpc/Vtr80900.rdmParamFiscCent"_s;
}

void HttpServer::installRoutes()
{
    m_http->set_pre_routing_handler([](const httplib::Request &, httplib::Response &) {
        RequestLog::start();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    m_http->Post(rpcPath().toStdString(),
                 [this](const httplib::Request &req, httplib::Response &res) {
                     const QByteArray authorization =
                         QByteArray::fromStdString(req.get_header_value("Authorization"));
                     const std::optional<QString> user = m_tokens->userFor(authorization);
                     if (!user) {
                         denyAccess(res, refusal(kAccessDenied, RpcHandler::accessDeniedText()));
                         RequestLog::note({}, kAccessDenied, u"token ausente ou inválido"_s);
                         return;
                     }
                     const RpcOutcome outcome =
                         m_rpc->handle(QByteArrayView(req.body.data(), qsizetype(req.body.size())),
                                       *user, [this, &authorization](sql::Connection &db) {
                                           return m_tokens->stillValid(db, authorization);
                                       });
                     if (outcome.status == 401)
                         denyAccess(res, outcome.body);
                     else
                         reply(res, outcome.status, outcome.body);
                     RequestLog::note(outcome.method, outcome.code, outcome.logDetail);
                 });
    m_http->Get("/health", [this](const httplib::Request &, httplib::Response &res) {
        const HealthReport health = checkHealth(*m_connections);
        reply(res, health.ok ? 200 : 503, health.body);
        RequestLog::note({}, 0, health.reason);
    });
    const httplib::Server::HandlerWithResponse fillBody = [](const httplib::Request &,
                                                             httplib::Response &res) {
        if (res.body.empty())
            reply(res, res.status, refusal(frame::rpc::InvalidRequest, statusText(res.status)));
        return httplib::Server::HandlerResponse::Handled;
    };
    m_http->set_error_handler(fillBody);
    m_http->set_logger([](const httplib::Request &req, const httplib::Response &res) {
        RequestLog::finish(QString::fromStdString(req.method), QString::fromStdString(req.path),
                           res.status);
    });
}

int HttpServer::bind(const QString &host, int port)
{
    const std::string address = host.toStdString();
    if (port == 0)
        return m_http->bind_to_any_port(address);
    return m_http->bind_to_port(address, port) ? port : -1;
}

void HttpServer::run()
{
    m_http->listen_after_bind();
}

void HttpServer::stop()
{
    if (m_http)
        m_http->stop();
}

bool HttpServer::isRunning() const
{
    return m_http->is_running();
}

}  // namespace server
