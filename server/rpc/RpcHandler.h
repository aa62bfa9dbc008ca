#pragma once

#include "frame/wire/Value.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

namespace server {

class ListCache;
class MethodTable;
struct MethodSpec;
class WorkerConnections;

// What one call came to: the reply body and what the log line says about it.
struct RpcOutcome
{
    QByteArray body;
    QString method;     // empty when the request could not be read
    int code = 0;       // 0 on success, else the protocol's error code
    QString logDetail;  // why it failed, without values; empty on success
};

// Runs one JSON-RPC request: parses it, finds the method, checks the arguments, runs the
// method in a transaction of the calling worker's connection and commits it. Every error
// becomes a protocol error here and nowhere else. It keeps the constant lists of its
// database for the methods (one handler serves one database).
class RpcHandler final
{
public:
    RpcHandler(const MethodTable &table, WorkerConnections &connections, QString caller);
    ~RpcHandler();

    RpcOutcome handle(QByteArrayView body) const;

private:
    RpcOutcome run(const MethodSpec &method, const QByteArray &id, frame::ValueList params) const;

    const MethodTable &m_table;
    WorkerConnections &m_connections;
    QString m_caller;
    std::unique_ptr<ListCache> m_lists;
};

}  // namespace server
