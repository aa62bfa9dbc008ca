#pragma once

#include <QString>

#include <chrono>
#include <optional>
#include <string_view>

namespace server {

// What a request's handler tells the log about it: the remote method, the outcome code and,
// on failure, why (never argument values, never the token).
struct RequestNote
{
    QString method;
    std::optional<int> code;
    QString detail;
};

// The one stderr line of each request: HTTP method, path, status, the note and the time
// from the first byte of the request to the last byte of its answer. One write per line, so
// lines of requests ending together never mix.
void writeRequestLine(std::string_view httpMethod, std::string_view path, int status,
                      std::chrono::steady_clock::time_point started, const RequestNote &note);

}  // namespace server
