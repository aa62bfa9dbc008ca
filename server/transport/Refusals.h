#pragma once

#include "server/transport/RequestLog.h"

#include <QByteArray>

namespace server {

// The answers the HTTP front gives by itself, before or instead of running a method.
enum class Refusal {
    Malformed,           // 400: not HTTP
    Unauthorized,        // 401: no or wrong access token
    NotFound,            // 404: no such path or method
    RequestTimeout,      // 408, logged only: the connection is closed at the timeout
    BodyTooLarge,        // 413: over 64 MiB, declared or chunked
    HeadersTooLarge,     // 431: too many or too large header fields
    TooManyConnections,  // 503: connection limit reached
    QueueWaitExceeded,   // 503: no worker took the request up in time
};

int statusOf(Refusal refusal);
// A JSON-RPC error with a null id and the Portuguese sentence the client shows.
QByteArray bodyOf(Refusal refusal);
RequestNote noteOf(Refusal refusal);

// The error code of a 503 body: the server was too busy to take the request up, so nothing
// ran and the client may try again.
constexpr int kServerBusyCode = -32000;
constexpr int kUnauthorizedCode = -32001;

}  // namespace server
