#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace server {

// Who a request speaks for, from its Authorization header (empty when it has none). Runs on
// an I/O thread before the body is read, so it must be quick and must not block; an empty
// optional refuses the request with 401.
using Authenticate = std::function<std::optional<QString>(QByteArrayView authorizationHeader)>;

struct HttpOptions
{
    QByteArray token;  // empty: no token asked (loopback only; main() enforces that)
    QString caller = QStringLiteral("fiscal-desktop");
    Authenticate authenticate;  // unset: the single token above, speaking for caller

    int workers = 16;   // requests run at the same time, each with its own database connection
    int ioThreads = 2;  // threads reading and writing sockets; they never wait on the database

    // A request's header must arrive within headerTimeout of its first byte, and its body
    // within bodyTimeout of the end of the header; a reply must leave within bodyTimeout.
    std::chrono::milliseconds headerTimeout = std::chrono::seconds(10);
    std::chrono::milliseconds bodyTimeout = std::chrono::seconds(60);
    // A keep-alive connection with no request for this long is closed.
    std::chrono::milliseconds idleTimeout = std::chrono::seconds(30);
    // Connections open at once; the next ones get 503 and are closed.
    int maxConnections = 10000;
    // A request no worker has taken up within this time gets 503.
    std::chrono::milliseconds maxQueueWait = std::chrono::seconds(10);
};

}  // namespace server
