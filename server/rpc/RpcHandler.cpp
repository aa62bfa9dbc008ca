/*
 * Turns the bytes of one JSON-RPC request into an RpcOutcome. Both public handle overloads lead to
 * the private one, which parses the body, looks the method up and hands over to run. There the
 * arguments are checked, inTransaction calls the method and commits, and exceptions become error
 * replies. A result comes back either as a value, which is wrapped into the outcome's body, or
 * through a ResultStream, which leaves that body empty. The two list caches belong to the handler
 * and reach each method through its context.
 */
#include "server/rpc/RpcHandler.h"

#include "frame/wire/Rpc.h"
#include "server/database/Connection.h"
#include "server/database/DatabaseError.h"
#include "server/database/Transaction.h"
#include "server/database/WorkerConnections.h"
#include "server/errors/Errors.h"
#include "server/lists/KeyedListCache.h"
#include "server/lists/ListCache.h"
#include "server/rpc/ArgCheck.h"
#include "server/rpc/MethodContext.h"
#include "server/rpc/MethodTable.h"
#include "server/rpc/ReplySink.h"
#include "server/rpc/ResultStream.h"

using namespace Qt::StringLiterals;

namespace server {

namespace {

// Stands in for the id when the request has none or could not be read far enough to give one.
const QByteArray kNullId = QByteArrayLiteral("null");

RpcOutcome failed(const QByteArray &id, int code, const QString &message,
                  const QString &detail = {})
{
    return {frame::rpc::writeError(id, code, message), {}, code, detail};
}

}  // namespace

RpcHandler::RpcHandler(const MethodTable &table, WorkerConnections &connections)
    : m_table(table),
      m_connections(connections),
      m_lists(std::make_unique<ListCache>()),
      m_ruleList(std::make_unique<KeyedListCache>())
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
    RpcOutcome outcome = handle(body, user, stillAllowed, &sink);
    // An empty body with status 200 means that the stream has already delivered the answer or was
    // cut, so nothing may follow it. Ordinary protocol errors also carry status 200 and are
    // written here.
    if (outcome.status == 200 && !outcome.body.isEmpty()) {
        sink.write(outcome.body);
        outcome.body = QByteArray();
    }
    return outcome;
}

RpcOutcome RpcHandler::handle(QByteArrayView body, const QString &user,
                              const AccessCheck &stillAllowed) const
{
    return handle(body, user, stillAllowed, nullptr);
}

RpcOutcome RpcHandler::handle(QByteArrayView body, const QString &user,
                              const AccessCheck &stillAllowed, ReplySink *sink) const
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
        // The table lists the method without an implementation: the same code as for an unknown
        // name, but another text.
        outcome = failed(id, frame::rpc::MethodNotFound,
                         u"Método %1 não disponível neste servidor."_s.arg(method->name));
    } else {
        outcome = run(*method, id, std::move(request.params), user, stillAllowed, sink);
    }
    outcome.method = request.method;
    return outcome;
}

RpcOutcome RpcHandler::run(const MethodSpec &method, const QByteArray &id, frame::ValueList params,
                           const QString &user, const AccessCheck &stillAllowed,
                           ReplySink *sink) const
{
    std::optional<ResultStream> stream;
    if (sink)
        stream.emplace(*sink, id);
    // While nothing has left, an error keeps its body and is answered normally. After that the
    // sink already holds the start of a result, and an error object behind it would not be valid
    // JSON, so the body is dropped.
    const auto failedAfterStart = [&stream](RpcOutcome outcome) {
        if (stream && stream->started()) {
            outcome.body = QByteArray();
            outcome.cut = true;
            outcome.logDetail = u"resposta interrompida: "_s + outcome.logDetail;
        }
        return outcome;
    };
    try {
        // Checked before a connection is acquired, so wrong arguments cost no transaction.
        checkArgs(method, params);
        std::optional<frame::Value> result =
            inTransaction(method, params, user, stillAllowed, stream ? &*stream : nullptr);
        if (!result) {
            RpcOutcome denied = failed(id, kAccessDenied, accessDeniedText(), u"token revogado"_s);
            denied.status = 401;
            return denied;
        }
        // For a method that streamed, the returned value is ignored. finish() comes after the
        // commit, so a result shorter than the holding limit reaches the sink only once the
        // transaction has succeeded.
        if (stream && stream->holdsResult()) {
            stream->finish();
            return {};
        }
        return {frame::rpc::writeResult(id, *result), {}, 0, {}};
    } catch (const MethodError &e) {
        return failedAfterStart(failed(id, e.code(), e.message(), e.logDetail()));
    } catch (const frame::rpc::Error &e) {
        return failedAfterStart(failed(id, e.code(), e.message()));
    } catch (const sql::DatabaseError &e) {
        // The client gets a general text, and the log only the first line of the detail: "a\nb" is
        // logged as "a".
        return failedAfterStart(failed(id, frame::rpc::DatabaseError,
                                       sql::DatabaseError::userText(),
                                       e.detail().section(u'\n', 0, 0)));
    } catch (const std::exception &) {
        // A fault of the server itself; what() may quote data, so it stays out of the log.
        return failedAfterStart(failed(
            id, -32603,
            u"O servidor falhou ao executar %1. Nenhuma alteração foi gravada."_s.arg(method.name),
            u"exceção não tratada"_s));
    }
}

// A connection the database dropped (a restart, a network cut) is found out at its first
// statement. The database has then undone the transaction, so the method runs once more on
// a new connection, unless it writes and its COMMIT may have reached the database, or
// part of its streamed result has left. Empty when stillAllowed refused the request.
std::optional<frame::Value> RpcHandler::inTransaction(const MethodSpec &method,
                                                      const frame::ValueList &params,
                                                      const QString &user,
                                                      const AccessCheck &stillAllowed,
                                                      ResultStream *stream) const
{
    // Runs at most twice: a failure with attempt at 1 is always rethrown below.
    for (int attempt = 0;; ++attempt) {
        sql::Connection &db = m_connections.acquire();
        bool committing = false;
        try {
            // Declared inside the try block so that it is destroyed before the handler below runs,
            // while the connection it refers to has not yet been discarded.
            sql::Transaction tx(db, method.writes);
            if (stillAllowed && !stillAllowed(db))
                return std::nullopt;
            MethodContext ctx{
                db, user, method.name, params, m_lists.get(), stream, m_ruleList.get()};
            frame::Value result = method.impl(ctx);
            // Set before commit(), because an exception from there leaves open whether the
            // database carried it out.
            committing = true;
            tx.commit();
            return result;
        } catch (const sql::DatabaseError &) {
            // An error on a connection that still works, such as a rejected statement, is passed
            // on at once.
            if (attempt > 0 || !db.isBroken() || (committing && method.writes) ||
                (stream && stream->started()))
                throw;
            // Otherwise the rows held from the first run would stand before those of the second.
            if (stream)
                stream->discard();
            // Makes the next acquire() give a new connection; db must not be used after this.
            m_connections.discard();
        }
    }
}

}  // namespace server
