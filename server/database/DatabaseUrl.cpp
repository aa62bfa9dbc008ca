#include "server/database/DatabaseUrl.h"

#include "server/database/Connection.h"
#include "server/database/DatabaseError.h"
#include "server/database/PgConnection.h"
#include "server/database/SqliteConnection.h"

#include <QUrl>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace server {

namespace {

[[noreturn]] void refuse(const QString &why)
{
    const QString text = u"Endereço de banco de dados inválido: "_s + why;
    throw std::invalid_argument(text.toStdString());
}

DatabaseUrl parsePostgres(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        refuse(u"informe postgresql://USUÁRIO[:SENHA]@HOST:PORTA/BANCO."_s);
    DatabaseUrl result;
    result.product = DatabaseUrl::Product::PostgreSQL;
    result.host = url.host();
    result.port = url.port(5432);
    result.user = url.userName(QUrl::FullyDecoded);
    result.password = url.password(QUrl::FullyDecoded);
    result.database = url.path(QUrl::FullyDecoded).mid(1);
    if (result.user.isEmpty())
        refuse(u"falta o usuário do PostgreSQL."_s);
    if (result.database.isEmpty() || result.database.contains(u'/'))
        refuse(u"falta o nome do banco do PostgreSQL."_s);
    return result;
}

}  // namespace

DatabaseUrl DatabaseUrl::parse(const QString &text)
{
    if (text.startsWith(u"sqlite:"_s)) {
        DatabaseUrl result;
        result.path = text.mid(7);
        if (result.path.isEmpty())
            refuse(u"falta o caminho do arquivo SQLite."_s);
        return result;
    }
    if (text.startsWith(u"postgresql://"_s) || text.startsWith(u"postgres://"_s))
        return parsePostgres(text);
    refuse(u"use sqlite:ARQUIVO ou postgresql://USUÁRIO@HOST:PORTA/BANCO."_s);
}

QString DatabaseUrl::display() const
{
    if (product == Product::SQLite)
        return u"sqlite:"_s + path;
    return u"postgresql://%1@%2:%3/%4"_s.arg(user, host).arg(port).arg(database);
}

std::unique_ptr<sql::Connection> DatabaseUrl::connect() const
{
    try {
        if (product == Product::SQLite)
            return sql::SqliteConnection::open(path, std::chrono::seconds(10));
        return sql::PgConnection::open({host, port, user, password, database});
    } catch (const sql::DatabaseError &e) {
        // The driver's first line names the host or the file, never the password.
        throw sql::DatabaseError(
            u"não foi possível abrir o banco %1 (%2)."_s.arg(display(), e.detail()));
    }
}

}  // namespace server
