#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace server {

// What the front knows of a request's token from memory, before any of its body.
struct Identity
{
    std::optional<QString> user{};  // who the request speaks for; empty refuses it with 401
    // A token the front does not know, which may have been stored since the stored ones were
    // last read: they are read again (off the I/O threads) and the header is judged once
    // more; `user` is the answer when no reload can be made.
    bool unknownToken = false;
};

// Who a request speaks for, from its Authorization header (empty when it has none). Runs on
// an I/O thread before the body is read, so it must be quick and must not block.
using Authenticate = std::function<Identity(QByteArrayView authorizationHeader)>;

// Every member has an initialiser, so a designated initialiser may leave any out.
struct HttpOptions
{
    // The single start-up token and whose requests it carries. Without it and without
    // stored tokens no token is asked (loopback only; main() enforces that).
    QByteArray token{};
    QString user = QStringLiteral("fiscal-desktop");
    // How often at most an unknown token makes the server read the stored tokens again.
    std::chrono::milliseconds tokenReload{1000};
    // Unset: the access tokens above and in the database (AccessTokens), a stored token
    // checked again inside its request's transaction.
    Authenticate authenticate{};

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
