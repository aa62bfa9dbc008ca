#include "server/database/AccessTokenStore.h"

#include "server/database/Sql.h"

#include <QDateTime>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace server::tokenstore {

void add(QSqlDatabase &db, const QByteArray &hash, const QString &user)
{
    exec(db, u"INSERT INTO TOKENACESSO (DSHASHTOKEN, NMUSUARIO, DTCRIACAO) VALUES (?, ?, ?)"_s,
         {QString::fromLatin1(hash), user, civilText(QDateTime::currentDateTime())});
}

int revoke(QSqlDatabase &db, const QString &user)
{
    QSqlQuery query = exec(db,
                           u"UPDATE TOKENACESSO SET DTREVOGACAO = ? "
                           u"WHERE NMUSUARIO = ? AND DTREVOGACAO IS NULL"_s,
                           {civilText(QDateTime::currentDateTime()), user});
    return query.numRowsAffected();
}

QHash<QByteArray, QString> live(QSqlDatabase &db)
{
    QSqlQuery query =
        exec(db, u"SELECT DSHASHTOKEN, NMUSUARIO FROM TOKENACESSO WHERE DTREVOGACAO IS NULL"_s, {});
    QHash<QByteArray, QString> tokens;
    while (query.next())
        tokens.insert(query.value(0).toString().toLatin1(), query.value(1).toString());
    return tokens;
}

std::optional<QString> liveUser(QSqlDatabase &db, const QByteArray &hash)
{
    // One lookup by the primary key.
    QSqlQuery query = exec(db,
                           u"SELECT NMUSUARIO FROM TOKENACESSO "
                           u"WHERE DSHASHTOKEN = ? AND DTREVOGACAO IS NULL"_s,
                           {QString::fromLatin1(hash)});
    if (!query.next())
        return std::nullopt;
    return query.value(0).toString();
}

}  // namespace server::tokenstore
