#include "server/database/AccessTokenStore.h"

#include "server/database/Connection.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace server::tokenstore {

void add(sql::Connection &db, const QByteArray &hash, const QString &user)
{
    db.run(u"INSERT INTO TOKENACESSO (DSHASHTOKEN, NMUSUARIO, DTCRIACAO) VALUES (?, ?, ?)"_s,
           {sql::Param::utf8(hash), user, sql::Param::date(QDateTime::currentDateTime())});
}

int revoke(sql::Connection &db, const QString &user)
{
    const sql::Rows rows = db.run(
        u"UPDATE TOKENACESSO SET DTREVOGACAO = ? "
        u"WHERE NMUSUARIO = ? AND DTREVOGACAO IS NULL"_s,
        {sql::Param::date(QDateTime::currentDateTime()), user});
    return int(rows.rowsAffected());
}

QHash<QByteArray, QString> live(sql::Connection &db)
{
    sql::Rows rows =
        db.run(u"SELECT DSHASHTOKEN, NMUSUARIO FROM TOKENACESSO WHERE DTREVOGACAO IS NULL"_s);
    QHash<QByteArray, QString> tokens;
    while (rows.next())
        tokens.insert(rows.utf8(0).toByteArray(), rows.text(1));
    return tokens;
}

std::optional<QString> liveUser(sql::Connection &db, const QByteArray &hash)
{
    // One lookup by the primary key.
    sql::Rows rows = db.run(
        u"SELECT NMUSUARIO FROM TOKENACESSO "
        u"WHERE DSHASHTOKEN = ? AND DTREVOGACAO IS NULL"_s,
        {sql::Param::utf8(hash)});
    if (!rows.next())
        return std::nullopt;
    return rows.text(0);
}

}  // namespace server::tokenstore
