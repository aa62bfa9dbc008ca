/*
 * Decides which user a request speaks for, from a set of token hashes held in memory and filled
 * from the database. identify() answers from that set; userFor() adds one reload and a second look
 * when the token is unknown, and stillValid() asks the database again for a token the set holds.
 * m_usersLock guards the set, shared for lookups and exclusive for changes, while m_reloadLock
 * lets one reload after a miss run at a time.
 */
#include "server/transport/AccessTokens.h"

#include "server/database/AccessTokenStore.h"
#include "server/database/Connection.h"
#include "server/database/DatabaseError.h"
#include "server/transport/AccessToken.h"

using namespace Qt::StringLiterals;

namespace server {

namespace {

// Runs `read` on a connection of its own, opened on the calling thread and closed after:
// reloads are rare, and a connection of a worker belongs to that worker's requests.
template <typename Read>
bool onOwnConnection(const DatabaseUrl &url, Read &&read)
{
    try {
        const std::unique_ptr<sql::Connection> db = url.connect();
        read(*db);
        return true;
    } catch (const sql::DatabaseError &) {
        return false;
    }
}

}  // namespace

AccessTokens::AccessTokens(DatabaseUrl url, Options options)
    : m_url(std::move(url)), m_options(std::move(options))
{}

AccessTokens::~AccessTokens() = default;

bool AccessTokens::loadAtStart()
{
    const bool read = reload();
    // Settled once here and read elsewhere without a lock, so this must run before requests are
    // served.
    m_asksForToken = !m_options.startToken.isEmpty() || storedCount() > 0;
    return read;
}

bool AccessTokens::reload()
{
    QHash<QByteArray, QString> users;
    // The database is read before m_usersLock is taken, so lookups never wait for it. A failed
    // read leaves the previous set in place.
    if (!onOwnConnection(m_url, [&users](sql::Connection &db) { users = tokenstore::live(db); }))
        return false;
    std::unique_lock lock(m_usersLock);
    m_users = std::move(users);
    return true;
}

void AccessTokens::reloadAfterMiss()
{
    std::lock_guard lock(m_reloadLock);
    const auto now = std::chrono::steady_clock::now();
    // With reloadEvery at 1000 ms, a miss 400 ms after the last reload returns here. Threads that
    // queued on m_reloadLock during a reload usually leave the same way.
    if (m_lastMissReload && now - *m_lastMissReload < m_options.reloadEvery)
        return;
    // Stamped before the read and whatever its result, so a database that is down is not asked
    // again for each unknown token.
    m_lastMissReload = now;
    reload();
}

qsizetype AccessTokens::storedCount() const
{
    std::shared_lock lock(m_usersLock);
    return m_users.size();
}

std::optional<QString> AccessTokens::storedUser(const QByteArray &hash) const
{
    std::shared_lock lock(m_usersLock);
    const auto it = m_users.constFind(hash);
    if (it == m_users.constEnd())
        return std::nullopt;
    return *it;
}

void AccessTokens::forget(const QByteArray &hash)
{
    std::unique_lock lock(m_usersLock);
    m_users.remove(hash);
}

bool AccessTokens::isStartToken(QByteArrayView token) const
{
    return !m_options.startToken.isEmpty() && sameToken(token, m_options.startToken);
}

Identity AccessTokens::identify(QByteArrayView authorizationHeader) const
{
    const QByteArrayView token = bearerToken(authorizationHeader);
    if (!token.isEmpty()) {
        if (isStartToken(token))
            return {m_options.startUser};
        if (std::optional<QString> user = storedUser(tokenHash(token)))
            return {std::move(user)};
    }
    // An open server's requests are the start user's, unless their token has been stored.
    std::optional<QString> user =
        m_asksForToken ? std::nullopt : std::optional<QString>(m_options.startUser);
    return {std::move(user), !token.isEmpty()};
}

std::optional<QString> AccessTokens::userFor(QByteArrayView authorizationHeader)
{
    Identity identity = identify(authorizationHeader);
    if (!identity.unknownToken)
        return std::move(identity.user);
    reloadAfterMiss();
    return identify(authorizationHeader).user;
}

bool AccessTokens::stillValid(sql::Connection &db, QByteArrayView authorizationHeader)
{
    const QByteArrayView token = bearerToken(authorizationHeader);
    if (token.isEmpty() || isStartToken(token))
        return !token.isEmpty() || !m_asksForToken;
    const QByteArray hash = tokenHash(token);
    // On a server that asks for tokens, a hash missing from memory was dropped after userFor()
    // accepted it, so the request is refused without a query.
    if (!storedUser(hash))
        return !m_asksForToken;  // an open server's request without a stored token
    if (tokenstore::liveUser(db, hash))
        return true;
    forget(hash);
    return false;
}

}  // namespace server
