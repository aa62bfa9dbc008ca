#pragma once

#include "server/database/DatabaseUrl.h"
#include "server/transport/HttpOptions.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <chrono>
#include <mutex>
#include <optional>
#include <shared_mutex>

namespace sql {
class Connection;
}

namespace server {

// Who a request is, from its Authorization header: the token given at start (the single
// FISCAL_SERVER_TOKEN, with its user) or one of the tokens stored in the database.
//
// The front asks identify() for every request before it reads the body; that answer comes
// from memory: the hashes of the stored live tokens, loaded at start. A token the set does
// not know (added by another process) makes the front call reloadAfterMiss() on a thread
// that may wait for the database, and ask again; the database is read at most once per
// `reloadEvery` however many unknown tokens arrive. A token revoked by another process is
// caught inside the request's own transaction: stillValid() looks its hash up once on the
// worker's connection, before the method runs, and forgets it when it is gone.
// Thread-safe: any number of threads may call everything at once.
class AccessTokens final
{
public:
    struct Options
    {
        QByteArray startToken;  // empty: none
        QString startUser = QStringLiteral("fiscal-desktop");
        std::chrono::milliseconds reloadEvery{1000};
    };

    AccessTokens(DatabaseUrl url, Options options);
    ~AccessTokens();
    AccessTokens(const AccessTokens &) = delete;
    AccessTokens &operator=(const AccessTokens &) = delete;

    // Reads the stored tokens once before serving. With no start token and none stored the
    // server asks for no token (main() allows that on loopback only) and every request is
    // the start user's, unless it carries a stored token. A database that cannot be read
    // counts as holding none; false then.
    bool loadAtStart();

    // From memory, never waiting on the database: the user the header's token stands for,
    // or none (401), or an unknown token worth a reloadAfterMiss() and a second look.
    Identity identify(QByteArrayView authorizationHeader) const;
    // Reads the stored tokens again unless that was done less than `reloadEvery` ago. Waits
    // for the database: never call it on an I/O thread.
    void reloadAfterMiss();
    // identify(), with the reload and second look an unknown token calls for.
    std::optional<QString> userFor(QByteArrayView authorizationHeader);

    // Inside the request's transaction, on the worker's connection: false when the
    // header's stored token has been revoked since userFor() accepted it.
    bool stillValid(sql::Connection &db, QByteArrayView authorizationHeader);

    bool asksForToken() const { return m_asksForToken; }
    qsizetype storedCount() const;  // live stored tokens in memory

private:
    bool reload();
    std::optional<QString> storedUser(const QByteArray &hash) const;
    void forget(const QByteArray &hash);
    bool isStartToken(QByteArrayView token) const;

    const DatabaseUrl m_url;
    const Options m_options;
    bool m_asksForToken = true;

    mutable std::shared_mutex m_usersLock;
    QHash<QByteArray, QString> m_users;  // token hash -> user

    std::mutex m_reloadLock;
    std::optional<std::chrono::steady_clock::time_point> m_lastMissReload;
};

}  // namespace server
