/*
 * Reads the server's address, port, timeouts and token through Settings on each call, so a new
 * override takes effect at the next read.
 */
#include "frame/core/WebEndpoint.h"

#include "frame/core/Settings.h"

namespace frame {

namespace {

constexpr int defaultPort = 8090;
constexpr int defaultConnectTimeout = 10;
// Long enough for the slowest catalogue methods (rule copy, automatic binding).
constexpr int defaultReadTimeout = 300;

int positiveSetting(const QString &key, int fallback)
{
    bool ok = false;
    const int seconds = Settings::value(key, fallback).toInt(&ok);
    // Text that is not a whole number, zero and negative values all give the fallback: "30s" and
    // "0" both do.
    return ok && seconds > 0 ? seconds : fallback;
}

}  // namespace

QString WebURL()
{
    return Settings::text(QStringLiteral("server/url"), QStringLiteral("127.0.0.1")).trimmed();
}

int WebPort()
{
    bool ok = false;
    const int port = Settings::value(QStringLiteral("server/port"), defaultPort).toInt(&ok);
    // A missing port gives 8090, but an unusable one such as 70000 gives 0, so the caller can tell
    // a wrong setting from none.
    return ok && port > 0 && port <= 65535 ? port : 0;
}

int WebConnectTimeout()
{
    return positiveSetting(QStringLiteral("server/connectTimeout"), defaultConnectTimeout);
}

int WebReadTimeout()
{
    return positiveSetting(QStringLiteral("server/readTimeout"), defaultReadTimeout);
}

QString WebToken()
{
    return Settings::text(QStringLiteral("server/token"));
}

}  // namespace frame
