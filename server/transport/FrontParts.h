#pragma once

#include "server/transport/HttpOptions.h"

#include <QByteArrayView>

#include <functional>
#include <string_view>

namespace sql {
class Connection;
}

namespace server {

class ConnectionRegistry;
class RpcHandler;
class WorkerConnections;
class WorkerPool;

// Run on the worker's connection inside the request's transaction, before the method:
// false refuses the request with 401 (its token was revoked since authenticate accepted it).
using StillAllowed = std::function<bool(sql::Connection &db, QByteArrayView authorization)>;

// Reads the stored access tokens again, at most once per HttpOptions::tokenReload however
// often it is called. It waits for the database, so it runs on its own thread.
using ReloadTokens = std::function<void()>;

// What every connection of one server shares; it outlives them all.
struct FrontParts
{
    const HttpOptions &options;
    const Authenticate &authenticate;
    const StillAllowed &stillAllowed;  // empty: no second look
    const ReloadTokens &reloadTokens;  // empty: an unknown token is judged as it is
    WorkerPool &tokenReloads;          // reloadTokens runs here, never on an I/O thread
    std::string_view rpcPath;
    const RpcHandler &rpc;
    WorkerPool &workers;
    WorkerPool &health;  // /health runs here, so it answers while every worker is busy
    WorkerConnections &healthConnections;
    ConnectionRegistry &registry;
};

}  // namespace server
