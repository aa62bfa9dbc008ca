#pragma once

#include "frame/wire/Value.h"
#include "server/rpc/MethodTable.h"

#include <QList>
#include <QString>

// Method bodies for the real server's endpoint whose answers a test chooses: each records
// its call and then throws the refusal, returns the reply, or echoes its arguments as an
// array. Everything around them (HTTP, token, envelopes, argument kinds, error mapping) is
// the real server's.
namespace scripted {

struct Call
{
    QString method;
    frame::ValueList args;
};

void reset();
QList<Call> calls();  // in the order the server ran them
void reply(const QString &method, const frame::Value &value);
void refuse(const QString &method, const QString &text);  // a rule refusal (code 1)

// The catalogue with the scripted body on the methods the connection tests use.
server::MethodTable table();

}  // namespace scripted
