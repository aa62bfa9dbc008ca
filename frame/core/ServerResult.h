#pragma once

#include "frame/wire/Value.h"

#include <QString>

#include <stdexcept>

namespace frame {

// What a remote call answers: a value, or the server's error (code and Portuguese text).
// CheckResultServ turns an error result into a message and a silent abort.
struct ServerResult
{
    Value value;
    bool isError = false;
    int code = 0;
    QString message;

    static ServerResult ok(Value v) { return ServerResult{std::move(v), false, 0, QString()}; }
    static ServerResult error(int code, QString text)
    {
        return ServerResult{Value(), true, code, std::move(text)};
    }
};

// The connection itself failed (refused, broken, timed out): no answer at all.
// what() is the Portuguese text shown to the user.
class ConnectionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

}  // namespace frame
