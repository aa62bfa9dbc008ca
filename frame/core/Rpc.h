#pragma once

#include "frame/core/Value.h"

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
    Error(int code, const QString &message);
    int code() const { return m_code; }
    QString message() const { return m_message; }

private:
    int m_code;
    QString m_message;
};

struct Request
{
    QByteArray id;  // the request's id as raw JSON (number, string or null), echoed back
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
QByteArray writeError(const QByteArray &id, int code, const QString &message);
Reply parseReply(QByteArrayView body);  // throws Error(ParseError / InvalidRequest)

}  // namespace rpc
}  // namespace frame
