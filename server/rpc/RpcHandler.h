#pragma once

#include "frame/wire/Value.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace sql {
class Connection;
}

namespace server {

class KeyedListCache;
class ListCache;
class MethodTable;
struct MethodSpec;
class ReplySink;
class ResultStream;
class WorkerConnections;

// What one call came to: the reply body and what the log line says about it.
struct RpcOutcome
{
    QByteArray body;
    QString method;     // empty when the request could not be read
    int code = 0;       // 0 on success, else the protocol's error code
    QString logDetail;  // why it failed, without values; empty on success
    int status = 200;   // the HTTP status to answer with: 401 when access was withdrawn
    // The method failed after the first bytes of its streamed result had gone to the sink:
    // the answer cannot be ended validly, so the front closes the connection instead.
    bool cut = false;
};

// The JSON-RPC error code of a refused access token (answered with HTTP 401).
constexpr int kAccessDenied = -32001;

// Run inside the request's transaction, on its connection, before the method: false
// refuses the request (its token was revoked since the front accepted it).
using AccessCheck = std::function<bool(sql::Connection &db)>;

// Runs one JSON-RPC request: parses it, finds the method, checks the arguments, runs the
// method in a transaction of the calling worker's connection and commits it. Every error
// becomes a protocol error here and nowhere else. It keeps the constant lists of its
// database for the methods (one handler serves one database).
class RpcHandler final
{
public:
    RpcHandler(const MethodTable &table, WorkerConnections &connections);
    ~RpcHandler();

    // `user`: whose request it is (the audit log names them); `stillAllowed`, when given,
    // runs in the method's transaction before the method.
    RpcOutcome handle(QByteArrayView body, const QString &user,
                      const AccessCheck &stillAllowed = {}) const;
    // The same, with a 200 answer's body written to sink instead of kept in the outcome;
    // an answer with another status keeps its body there, for the front to send with it.
    // A long read writes its rows into sink as they come (ResultStream.h); a failure after
    // they started to leave comes back with `cut` set.
    RpcOutcome handle(QByteArrayView body, const QString &user, ReplySink &sink,
                      const AccessCheck &stillAllowed = {}) const;

    static QString accessDeniedText();

private:
    RpcOutcome handle(QByteArrayView body, const QString &user, const AccessCheck &stillAllowed,
                      ReplySink *sink) const;
    RpcOutcome run(const MethodSpec &method, const QByteArray &id, frame::ValueList params,
                   const QString &user, const AccessCheck &stillAllowed, ReplySink *sink) const;
    std::optional<frame::Value> inTransaction(const MethodSpec &method,
                                              const frame::ValueList &params, const QString &user,
                                              const AccessCheck &stillAllowed,
                                              ResultStream *stream) const;

    const MethodTable &m_table;
    WorkerConnections &m_connections;
    std::unique_ptr<ListCache> m_lists;
    std::unique_ptr<KeyedListCache> m_ruleList;  // GetRegra's whole list
};

}  // namespace server
