#include "server/rpc/RpcHandler.h"

#include "db/Error.h"
#include "frame/wire/Rpc.h"
#include "server/database/Transaction.h"
#include "server/database/WorkerConnections.h"
#include "server/errors/Errors.h"
#include "server/lists/ListCache.h"
#include "server/rpc/ArgCheck.h"
#include "server/rpc/MethodContext.h"
#include "server/rpc/MethodTable.h"
#include "server/rpc/ReplySink.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace server {

namespace {

const QByteArray kNullId = QByteArrayLiteral("null");

RpcOutcome failed(const QByteArray &id, int code, const QString &message,
                  const QString &detail = {})
{
    return {frame::rpc::writeError(id, code, message), {}, code, detail};
}

// BEGIN on a connection the database dropped (a restart, a network cut) fails before
// anything ran: reopen the thread's connection once and try again.
std::optional<Transaction> begin(WorkerConnections &connections, QSqlDatabase &db, bool write)
{
    db = connections.acquire();
    try {
        return std::optional<Transaction>(std::in_place, db, write);
    } catch (const DatabaseError &) {
        db = QSqlDatabase();
        connections.discard();
        db = connections.acquire();
        return std::optional<Transaction>(std::in_place, db, write);
    }
}

}  // namespace

RpcHandler::RpcHandler(const MethodTable &table, WorkerConnections &connections)
    : m_table(table), m_connections(connections), m_lists(std::make_unique<ListCache>())
{}

RpcHandler::~RpcHandler() = default;

QString RpcHandler::accessDeniedText()
{
    return u"Acesso negado: o token de acesso ao servidor está ausente, não confere ou foi "
           u"revogado."_s;
}

RpcOutcome RpcHandler::handle(QByteArrayView body, const QString &user, ReplySink &sink,
                              const AccessCheck &stillAllowed) const
{
    RpcOutcome outcome = handle(body, user, stillAllowed);
    if (outcome.status == 200) {
        sink.write(outcome.body);
        outcome.body = QByteArray();
    }
    return outcome;
}

RpcOutcome RpcHandler::handle(QByteArrayView body, const QString &user,
                              const AccessCheck &stillAllowed) const
{
    frame::rpc::Request request;
    try {
        request = frame::rpc::parseRequest(body);
    } catch (const frame::rpc::Error &e) {
        return failed(e.id().isEmpty() ? kNullId : e.id(), e.code(), e.message());
    }
    const QByteArray id = request.id.isEmpty() ? kNullId : request.id;
    RpcOutcome outcome;
    const MethodSpec *method = m_table.find(request.method);
    if (!method) {
        outcome = failed(id, frame::rpc::MethodNotFound,
                         u"O método \"%1\" não existe neste servidor."_s.arg(request.method));
    } else if (!method->impl) {
        outcome = failed(id, frame::rpc::MethodNotFound,
                         u"Método %1 não disponível neste servidor."_s.arg(method->name));
    } else {
        outcome = run(*method, id, std::move(request.params), user, stillAllowed);
    }
    outcome.method = request.method;
    return outcome;
}

RpcOutcome RpcHandler::run(const MethodSpec &method, const QByteArray &id, frame::ValueList params,
                           const QString &user, const AccessCheck &stillAllowed) const
{
    try {
        checkArgs(method, params);
        MethodContext ctx{{}, user, method.name, std::move(params), m_lists.get()};
        std::optional<Transaction> tx = begin(m_connections, ctx.db, method.writes);
        if (stillAllowed && !stillAllowed(ctx.db)) {
            RpcOutcome denied = failed(id, kAccessDenied, accessDeniedText(), u"token revogado"_s);
            denied.status = 401;
            return denied;
        }
        const frame::Value result = method.impl(ctx);
        tx->commit();
        return {frame::rpc::writeResult(id, result), {}, 0, {}};
    } catch (const MethodError &e) {
        return failed(id, e.code(), e.message(), e.logDetail());
    } catch (const frame::rpc::Error &e) {
        return failed(id, e.code(), e.message());
    } catch (const db::Error &e) {
        return failed(id, frame::rpc::DatabaseError, DatabaseError::userText(),
                      e.message().section(u'\n', 0, 0));
    } catch (const std::exception &) {
        // A fault of the server itself; what() may quote data, so it stays out of the log.
        return failed(
            id, -32603,
            u"O servidor falhou ao executar %1. Nenhuma alteração foi gravada."_s.arg(method.name),
            u"exceção não tratada"_s);
    }
}

}  // namespace server
