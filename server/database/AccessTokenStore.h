#pragma once

#include <QByteArray>
#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace server {

// The table of access tokens (TOKENACESSO), by token hash. Every call runs on the given
// connection, inside whatever transaction it is in; failures throw DatabaseError.
namespace tokenstore {

// Adds a live token of `user`, created now.
void add(QSqlDatabase &db, const QByteArray &hash, const QString &user);

// Marks every live token of `user` revoked now; returns how many there were.
int revoke(QSqlDatabase &db, const QString &user);

// Every live token: hash -> user.
QHash<QByteArray, QString> live(QSqlDatabase &db);

// The user of one live token; nothing when the token is unknown or revoked.
std::optional<QString> liveUser(QSqlDatabase &db, const QByteArray &hash);

}  // namespace tokenstore

}  // namespace server
