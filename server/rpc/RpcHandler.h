#pragma once

#include "frame/wire/Value.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace server {

class MethodTable;
struct MethodSpec;
class ReplySink;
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
// becomes a protocol error here and nowhere else.
class RpcHandler final
{
public:
    RpcHandler(const MethodTable &table, WorkerConnections &connections);

    // user: whom the request's access token stands for; methods audit under that name.
    RpcOutcome handle(QByteArrayView body, const QString &user) const;
    // The same, with the reply body written to sink instead of returned in the outcome.
    RpcOutcome handle(QByteArrayView body, const QString &user, ReplySink &sink) const;

private:
    RpcOutcome run(const MethodSpec &method, const QByteArray &id, frame::ValueList params,
                   const QString &user) const;

    const MethodTable &m_table;
    WorkerConnections &m_connections;
};

}  // namespace server
