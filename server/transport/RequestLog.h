#pragma once

#include <QString>

namespace server {

// The one stderr line of each request: HTTP method, path, status, remote method, outcome
// code, duration and, on failure, why (never argument values, never the token). Each
// worker thread notes its own request, so no lock is needed until the line is written.
namespace RequestLog {

void start();
void note(const QString &method, int code, const QString &detail);
void finish(const QString &httpMethod, const QString &path, int status);

}  // namespace RequestLog

}  // namespace server
