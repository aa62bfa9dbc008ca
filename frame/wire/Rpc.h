#pragma once

#include "frame/wire/Value.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <stdexcept>

namespace frame {

// JSON-RPC 2.0 envelopes of the application server. Both sides use these, so the wire
// form lives in one place.
namespace rpc {

enum ErrorCode : int {
    ParseError = -32700,
    InvalidRequest = -32600,
    MethodNotFound = -32601,
    InvalidParams = -32602,
    RuleRefused = 1,
    Conflict = 2,
    DatabaseError = 3,
};

// A failure with a protocol code and a Portuguese text for the user.
class Error : public std::runtime_error
{
public:
    Error(int code, const QString &message, QByteArray id = QByteArray());
    int code() const { return m_code; }
    QString message() const { return m_message; }
    // The id of the request that failed to parse, as raw JSON, when it could be read;
    // empty otherwise (the error reply then carries a null id).
    const QByteArray &id() const { return m_id; }

private:
    int m_code;
    QString m_message;
    QByteArray m_id;
};

struct Request
{
    QByteArray id;  // the request's id as raw JSON (number, string or null), echoed back;
                    // empty when the request had none
    QString method;
    ValueList params;
};

struct Reply
{
    QByteArray id;
    bool ok = false;
    Value result;
    int code = 0;
    QString message;
};

QByteArray writeRequest(qint64 id, const QString &method, const ValueList &params);
Request parseRequest(QByteArrayView body);  // throws Error(ParseError / InvalidRequest)

QByteArray writeResult(const QByteArray &id, const Value &result);
// The same answer in three parts, for a result written piece by piece between them:
// writeResult(id, r) is writeResultHead(id), r's wire form, resultTail().
QByteArray writeResultHead(const QByteArray &id);
QByteArrayView resultTail();
QByteArray writeError(const QByteArray &id, int code, const QString &message);
Reply parseReply(QByteArrayView body);  // throws Error(ParseError / InvalidRequest)

}  // namespace rpc
}  // namespace frame
