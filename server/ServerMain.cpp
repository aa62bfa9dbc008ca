#include "server/ServerMain.h"

#include "server/DatabaseSetup.h"
#include "server/ServerOptions.h"
#include "server/TokenCommands.h"
#include "server/methods/Methods.h"
#include "server/rpc/MethodTable.h"
#include "server/transport/AccessTokens.h"
#include "server/transport/HttpServer.h"

#include <QCoreApplication>
#include <QStringList>

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <thread>

using namespace Qt::StringLiterals;

namespace server {

namespace {

void printTo(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

sigset_t stopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

// Waits for the stop signals on a thread of its own: the HTTP server is then stopped from an
// ordinary thread instead of from inside a signal handler. The signals are blocked before
// any other thread starts (see start()), so no other thread takes them.
int serve(HttpServer &http)
{
    const sigset_t set = stopSignals();
    std::thread waiter([&http, set] {
        int signal = 0;
        sigwait(&set, &signal);
        http.stop();
    });
    http.run();
    pthread_kill(waiter.native_handle(), SIGTERM);  // wakes the waiter when run() ended alone
    waiter.join();
    return 0;
}

HttpOptions httpOptions(const ServerOptions &options)
{
    return {.token = options.token,
            .user = options.user,
            .workers = options.workers,
            .ioThreads = options.ioThreads,
            .headerTimeout = options.headerTimeout,
            .bodyTimeout = options.bodyTimeout,
            .idleTimeout = options.idleTimeout,
            .maxConnections = options.maxConnections,
            .maxQueueWait = options.maxQueueWait};
}

int start(const ServerOptions &options)
{
    const sigset_t stop = stopSignals();
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);  // inherited by every thread started below
    try {
        prepareDatabase(options.database, options.seed);
    } catch (const std::exception &e) {
        printTo(stderr, u"fiscal-server: "_s + QString::fromUtf8(e.what()));
        return 1;
    }
    MethodTable table;
    try {
        registerMethods(table);
    } catch (const std::logic_error &e) {
        printTo(stderr, u"fiscal-server: "_s + QString::fromUtf8(e.what()));
        return 1;
    }
    HttpServer http(table, options.database, httpOptions(options));
    if (const QString refusal = startRefusal(options, http.accessTokens().storedCount());
        !refusal.isEmpty()) {
        printTo(stderr, u"fiscal-server: "_s + refusal);
        return 2;
    }
    const int port = http.bind(options.host, options.port);
    if (port < 0) {
        printTo(stderr, u"fiscal-server: não foi possível escutar em %1:%2."_s.arg(options.host)
                            .arg(options.port));
        return 1;
    }
    printTo(stderr,
            u"fiscal-server: banco %1, %2 métodos disponíveis"_s.arg(options.database.display())
                .arg(std::count_if(table.methods().begin(), table.methods().end(),
                                   [](const MethodSpec &m) { return m.impl; })));
    printTo(stdout, u"listening on %1:%2"_s.arg(options.host).arg(port));
    return serve(http);
}

}  // namespace

int serverMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const ParsedOptions parsed =
        parseOptions(app.arguments().mid(1), qgetenv("FISCAL_SERVER_TOKEN"), userFromEnvironment());
    if (parsed.help) {
        printTo(stdout, helpText());
        return 0;
    }
    if (!parsed.error.isEmpty()) {
        printTo(stderr, u"fiscal-server: "_s + parsed.error);
        printTo(stderr, u"Use --help para ver as opções."_s);
        return 2;
    }
    if (parsed.options.command != ServerOptions::Command::Serve)
        return runTokenCommand(parsed.options);
    return start(parsed.options);
}

}  // namespace server
