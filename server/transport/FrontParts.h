#pragma once

#include "server/transport/HttpOptions.h"

#include <string_view>

namespace server {

class ConnectionRegistry;
class RpcHandler;
class WorkerConnections;
class WorkerPool;

// What every connection of one server shares; it outlives them all.
struct FrontParts
{
    const HttpOptions &options;
    const Authenticate &authenticate;
    std::string_view rpcPath;
    const RpcHandler &rpc;
    WorkerPool &workers;
    WorkerPool &health;  // /health runs here, so it answers while every worker is busy
    WorkerConnections &healthConnections;
    ConnectionRegistry &registry;
};

}  // namespace server
