#pragma once

#include "server/database/DatabaseUrl.h"
#include "server/transport/HttpOptions.h"

#include <QString>

#include <memory>

namespace server {

class AccessTokens;
class MethodTable;

// The HTTP side: POST /rpc/Vtr80900.rdmParamFiscCent and GET /health. A few I/O threads
// hold every connection (keep-alive, TCP_NODELAY, the limits of HttpOptions, the access
// token checked before the body) and hand each request to a pool of workers, each with its
// own database connection. One line per request goes to stderr.
class HttpServer final
{
public:
    HttpServer(const MethodTable &table, const DatabaseUrl &url, HttpOptions options);
    ~HttpServer();
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    // port 0 picks a free one; returns the bound port, or -1 when the address is taken.
    int bind(const QString &host, int port);
    // Serves until stop(); call after bind(). Returns once the requests that had arrived
    // are answered and every connection is closed.
    void run();
    void stop();  // from any thread
    bool isRunning() const;

    static QString rpcPath();
    const AccessTokens &accessTokens() const;

private:
    struct Front;
    std::unique_ptr<Front> d;
};

}  // namespace server
