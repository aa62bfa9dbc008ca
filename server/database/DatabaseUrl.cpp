#include "server/database/DatabaseUrl.h"

#include <QSqlError>
#include <QSqlQuery>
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

void tuneSqlite(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    // Readers never wait for the one writer; foreign keys are off by default in SQLite.
    query.exec(u"PRAGMA journal_mode=WAL"_s);
    query.exec(u"PRAGMA foreign_keys=ON"_s);
    query.exec(u"PRAGMA synchronous=NORMAL"_s);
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

QString DatabaseUrl::driverName() const
{
    return product == Product::SQLite ? u"QSQLITE"_s : u"QPSQL"_s;
}

bool DatabaseUrl::open(const QString &connectionName, QString *reason) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(driverName(), connectionName);
    if (product == Product::SQLite) {
        db.setDatabaseName(path);
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=10000"_s);
    } else {
        db.setHostName(host);
        db.setPort(port);
        db.setUserName(user);
        db.setPassword(password);
        db.setDatabaseName(database);
        db.setConnectOptions(u"connect_timeout=5;application_name=fiscal-server"_s);
    }
    if (!db.open()) {
        if (reason) {
            // The driver's first line names the host or the file, never the password.
            *reason = u"não foi possível abrir o banco %1 (%2)."_s.arg(
                display(), db.lastError().databaseText().section(u'\n', 0, 0).trimmed());
        }
        return false;
    }
    if (product == Product::SQLite)
        tuneSqlite(db);
    return true;
}

}  // namespace server
