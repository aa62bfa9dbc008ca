#pragma once

#include "server/database/DatabaseUrl.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

namespace server {

// How fiscal-server was asked to run: the command line plus FISCAL_SERVER_TOKEN and its
// user (FISCAL_SERVER_USER, or the older FISCAL_SERVER_CALLER) from the environment.
struct ServerOptions
{
    // Serve, or manage the stored access tokens and exit.
    enum class Command { Serve, AddToken, RevokeToken };

    Command command = Command::Serve;
    QString tokenUser;  // the user of --add-token / --revoke-token
    DatabaseUrl database;
    QString host = QStringLiteral("127.0.0.1");
    int port = 8090;
    QString seed;  // "", "reference" or "demo"
    int workers = 16;
    int ioThreads = 2;
    std::chrono::milliseconds headerTimeout = std::chrono::seconds(10);
    std::chrono::milliseconds bodyTimeout = std::chrono::seconds(60);
    std::chrono::milliseconds idleTimeout = std::chrono::seconds(30);
    int maxConnections = 10000;
    std::chrono::milliseconds maxQueueWait = std::chrono::seconds(10);
    bool allowPlainHttp = false;
    QByteArray token;
    QString user = QStringLiteral("fiscal-desktop");  // the start token's user
};

struct ParsedOptions
{
    ServerOptions options;
    bool help = false;  // --help: print helpText() and exit 0
    QString error;      // non-empty: print it and exit 2
};

// arguments without the program name. Refuses a non-loopback address without
// --allow-plain-http (there is no TLS); such a server also needs a token, the start token or
// stored ones, which the start checks (startRefusal).
ParsedOptions parseOptions(const QStringList &arguments, const QByteArray &token,
                           const QString &user);
QString helpText();

// The start token's user from the environment: FISCAL_SERVER_USER, else
// FISCAL_SERVER_CALLER; empty when neither is set.
QString userFromEnvironment();

// Why the server must not start with these options and this many stored live tokens;
// empty when it may.
QString startRefusal(const ServerOptions &options, qsizetype storedTokens);

bool isLoopback(const QString &host);

}  // namespace server
