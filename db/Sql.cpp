#include "db/Sql.h"

#include "db/Error.h"

#include <QSqlDriver>
#include <QSqlError>

namespace db {

Product productOf(const QSqlDatabase &db)
{
    return db.driver() && db.driver()->dbmsType() == QSqlDriver::PostgreSQL ? Product::Postgres
                                                                            : Product::Sqlite;
}

QSqlQuery run(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Statements without values run unprepared: PostgreSQL cannot prepare DDL.
    bool ok = values.isEmpty() ? query.exec(sql) : query.prepare(sql);
    if (ok && !values.isEmpty()) {
        for (const QVariant &v : values)
            query.addBindValue(v);
        ok = query.exec();
    }
    if (!ok) {
        throw Error(QStringLiteral("Falha no banco de dados: %1 [%2]")
                        .arg(query.lastError().text(), sql.left(120)));
    }
    return query;
}

QVariant scalar(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = run(db, sql, values);
    return query.next() ? query.value(0) : QVariant();
}

void beginTransaction(QSqlDatabase &db)
{
    if (productOf(db) == Product::Sqlite) {
        // Take the write lock at once: a deferred transaction that reads first and writes
        // later fails with "database is locked" when another server started alongside it.
        // The wait covers another server's reference load.
        run(db, QStringLiteral("PRAGMA busy_timeout = 60000"));
        run(db, QStringLiteral("BEGIN IMMEDIATE"));
        return;
    }
    if (!db.transaction()) {
        throw Error(QStringLiteral("Não foi possível iniciar a transação no banco de dados: %1")
                        .arg(db.lastError().text()));
    }
}

void commitTransaction(QSqlDatabase &db)
{
    if (!db.commit()) {
        const QString reason = db.lastError().text();
        db.rollback();
        throw Error(QStringLiteral("Não foi possível gravar a transação no banco de dados: %1")
                        .arg(reason));
    }
}

}  // namespace db
