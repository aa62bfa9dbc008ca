#pragma once

#include "server/database/DatabaseUrl.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>

namespace httplib {
class Server;
}

namespace server {

class AccessTokens;
class MethodTable;
class RpcHandler;
class WorkerConnections;

struct HttpOptions
{
    // The single start-up token and whose requests it carries. Without it and without
    // stored tokens no token is asked (loopback only; main() enforces that).
    QByteArray token;
    QString user = QStringLiteral("fiscal-desktop");
    int workers = 16;  // one per open keep-alive connection
    // How often at most an unknown token makes the server read the stored tokens again.
    std::chrono::milliseconds tokenReload{1000};
};

// The HTTP side: POST /rpc/Vtr80900.rdmParamFiscCent and GET /health over cpp-httplib,
// with a worker pool, keep-alive, TCP_NODELAY, the 64 MiB limit and the access tokens
// (AccessTokens). One line per request goes to stderr.
class HttpServer final
{
public:
    HttpServer(const MethodTable &table, const DatabaseUrl &url, HttpOptions options);
    ~HttpServer();

    // port 0 picks a free one; returns the bound port, or -1 when the address is taken.
    int bind(const QString &host, int port);
    void run();   // serves until stop(); call after bind()
    void stop();  // from any thread; run() returns once the workers are done
    bool isRunning() const;

    static QString rpcPath();
    const AccessTokens &accessTokens() const { return *m_tokens; }

private:
    void installRoutes();

    HttpOptions m_options;
    std::unique_ptr<AccessTokens> m_tokens;
    std::unique_ptr<WorkerConnections> m_connections;
    std::unique_ptr<RpcHandler> m_rpc;
    std::unique_ptr<httplib::Server> m_http;
};

}  // namespace server
