/*
 * Assembles the server and runs its life cycle. Front owns the tokens, database connections, I/O
 * context, thread pools and listener, and hands the sessions references to them through
 * FrontParts. bind() comes first, then run() blocks its caller while the I/O threads serve. stop()
 * closes the listener and tells the sessions to end; when the last is gone, run() joins the I/O
 * threads and then shuts the pools down.
 */
#include "server/transport/HttpServer.h"

#include "server/database/WorkerConnections.h"
#include "server/rpc/RpcHandler.h"
#include "server/transport/AccessTokens.h"
#include "server/transport/ConnectionRegistry.h"
#include "server/transport/FrontParts.h"
#include "server/transport/Listener.h"
#include "server/transport/WorkerPool.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <pthread.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace server {

namespace net = boost::asio;

// Members are built in the order of their declaration, not of the initialiser list, and destroyed
// in reverse. options comes first because later members read this->options, the parameter having
// been moved from. The lambdas and parts refer to this object, so it must stay at one address;
// HttpServer holds it by pointer.
struct HttpServer::Front
{
    Front(const MethodTable &table, const DatabaseUrl &url, HttpOptions options)
        : options(std::move(options)),
          tokens(url, AccessTokens::Options{this->options.token, this->options.user,
                                            this->options.tokenReload}),
          authenticate(this->options.authenticate ? this->options.authenticate
                                                  : Authenticate([this](QByteArrayView header) {
                                                        return tokens.identify(header);
                                                    })),
          stillAllowed(this->options.authenticate ? StillAllowed{} : tokenStillValid()),
          reloadTokens(this->options.authenticate ? ReloadTokens{} : ReloadTokens([this] {
              tokens.reloadAfterMiss();
          })),
          connections(url),
          healthConnections(url),
          rpc(table, connections),
          io(std::max(1, this->options.ioThreads)),
          idleGuard(net::make_work_guard(io)),
          workers(this->options.workers, u"fiscal-worker"_s),
          health(1, u"fiscal-health"_s),
          tokenReloads(1, u"fiscal-tokens"_s),
          parts{.options = this->options,
                .authenticate = authenticate,
                .stillAllowed = stillAllowed,
                .reloadTokens = reloadTokens,
                .tokenReloads = tokenReloads,
                .rpcPath = rpcPath,
                .rpc = rpc,
                .workers = workers,
                .health = health,
                .healthConnections = healthConnections,
                .registry = registry},
          listener(std::make_shared<Listener>(io, parts))
    {}

    // A token the front accepted is looked up again in its request's transaction, so one
    // revoked meanwhile by another process changes nothing.
    StillAllowed tokenStillValid()
    {
        return [this](sql::Connection &db, QByteArrayView header) {
            return tokens.stillValid(db, header);
        };
    }

    const HttpOptions options;
    AccessTokens tokens;
    const Authenticate authenticate;
    const StillAllowed stillAllowed;
    const ReloadTokens reloadTokens;
    // parts.rpcPath is a view of this string, so the string must live as long as parts.
    const std::string rpcPath = HttpServer::rpcPath().toStdString();
    WorkerConnections connections;
    WorkerConnections healthConnections;
    const RpcHandler rpc;
    net::io_context io;
    // Keeps io.run() from returning while no socket operation is pending; run() resets it to let
    // the I/O threads end.
    std::optional<net::executor_work_guard<net::io_context::executor_type>> idleGuard;
    ConnectionRegistry registry;
    WorkerPool workers;  // after what the jobs use, so its threads end first
    WorkerPool health;
    WorkerPool tokenReloads;
    FrontParts parts;
    std::shared_ptr<Listener> listener;
    std::atomic<bool> running{false};
    std::atomic<bool> stopping{false};
};

HttpServer::HttpServer(const MethodTable &table, const DatabaseUrl &url, HttpOptions options)
    : d(std::make_unique<Front>(table, url, std::move(options)))
{
    // Done before any I/O thread exists, so whether tokens are asked for is settled before the
    // first request.
    d->tokens.loadAtStart();
}

HttpServer::~HttpServer()
{
    stop();
}

QString HttpServer::rpcPath()
{
    return u"/rpc/Vtr80900.rdmParamFiscCent"_s;
}

int HttpServer::bind(const QString &host, int port)
{
    return d->listener->bind(host, port);
}

void HttpServer::run()
{
    // A stop() that came before run() makes it return without serving.
    if (d->stopping)
        return;
    d->listener->start();
    std::vector<std::thread> threads;
    for (int i = 0; i < std::max(1, d->options.ioThreads); ++i) {
        threads.emplace_back([this] { d->io.run(); });
        pthread_setname_np(threads.back().native_handle(), "fiscal-io");
    }
    d->running = true;
    // Once every connection is gone after stop(), the I/O threads end with their queues.
    d->registry.waitUntilStoppedAndEmpty();
    d->idleGuard.reset();
    for (std::thread &thread : threads)
        thread.join();
    // The listener is stopped, the sessions are gone and the I/O threads have ended, so nothing
    // submits further jobs to the pools.
    d->workers.shutdown();
    d->health.shutdown();
    d->tokenReloads.shutdown();
    d->running = false;
}

void HttpServer::stop()
{
    // The first call does the work and later ones return here, including the destructor's after an
    // explicit stop().
    if (d->stopping.exchange(true))
        return;
    // A connection accepted before the listener closes but registered after stopAll() is refused
    // by the registry, so none slips through between the two steps.
    d->listener->stop();
    d->registry.stopAll();
}

bool HttpServer::isRunning() const
{
    return d->running && !d->stopping;
}

const AccessTokens &HttpServer::accessTokens() const
{
    return d->tokens;
}

}  // namespace server
