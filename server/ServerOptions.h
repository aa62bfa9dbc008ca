#pragma once

#include "server/database/DatabaseUrl.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

namespace server {

// How fiscal-server was asked to run: the command line plus FISCAL_SERVER_TOKEN and
// FISCAL_SERVER_CALLER from the environment.
struct ServerOptions
{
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
    QString caller = QStringLiteral("fiscal-desktop");
};

struct ParsedOptions
{
    ServerOptions options;
    bool help = false;  // --help: print helpText() and exit 0
    QString error;      // non-empty: print it and exit 2
};

// arguments without the program name. Refuses a non-loopback address unless both a token
// and --allow-plain-http are given (there is no TLS).
ParsedOptions parseOptions(const QStringList &arguments, const QByteArray &token,
                           const QString &caller);
QString helpText();

bool isLoopback(const QString &host);

}  // namespace server
