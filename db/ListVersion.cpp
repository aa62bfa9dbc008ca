#include "db/ListVersion.h"

#include "db/Schema.h"
#include "server/database/Connection.h"

namespace db {

namespace {

const QString kBump =
    QStringLiteral("UPDATE VERSAOLISTAS SET NRVERSAO = NRVERSAO + 1 WHERE CDVERSAO = '1'");

// SQLite has row triggers only: a bulk load moves the counter once per row, which is cheap
// on a one-row table.
QStringList sqliteTriggers(const QString &table)
{
    QStringList out;
    for (const char *event : {"INSERT", "UPDATE", "DELETE"}) {
        const QString name = table + QStringLiteral("_VERSAO_") + QLatin1Char(event[0]);
        out.append(QStringLiteral("DROP TRIGGER IF EXISTS ") + name);
        out.append(QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN %4; END")
                       .arg(name, QLatin1String(event), table, kBump));
    }
    return out;
}

// PostgreSQL moves it once per statement, TRUNCATE included.
QStringList postgresTriggers(const QString &table)
{
    const QString name = table + QStringLiteral("_VERSAO");
    return {QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(name, table),
            QStringLiteral("CREATE TRIGGER %1 AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON %2 "
                           "FOR EACH STATEMENT EXECUTE FUNCTION VERSAOLISTAS_AVANCA()")
                .arg(name, table)};
}

QString postgresFunction()
{
    return QStringLiteral(
               "CREATE OR REPLACE FUNCTION VERSAOLISTAS_AVANCA() RETURNS trigger "
               "LANGUAGE plpgsql AS $$ BEGIN ") +
           kBump + QStringLiteral("; RETURN NULL; END $$");
}

}  // namespace

QStringList listVersionWatchedTables()
{
    return {QStringLiteral("ENQLEGALIPI"), QStringLiteral("CEST"),
            QStringLiteral("BENEFFISCAL"), QStringLiteral("CLASSTRIB"),
            QStringLiteral("CLASFISC"),    QStringLiteral("CLASFISCEX")};
}

void createListVersion(sql::Connection &db)
{
    // A database made before the counter existed lacks its table.
    for (const QString &statement : tableStatements(db.product(), QStringLiteral("VERSAOLISTAS")))
        db.execute(statement);
    db.run(
        QStringLiteral("INSERT INTO VERSAOLISTAS (CDVERSAO, NRVERSAO) SELECT '1', 1 "
                       "WHERE NOT EXISTS (SELECT 1 FROM VERSAOLISTAS)"));
    const bool postgres = db.product() == sql::Product::PostgreSQL;
    if (postgres)
        db.execute(postgresFunction());
    for (const QString &table : listVersionWatchedTables()) {
        for (const QString &statement : postgres ? postgresTriggers(table) : sqliteTriggers(table))
            db.execute(statement);
    }
}

QString listVersionQuery()
{
    return QStringLiteral("SELECT NRVERSAO FROM VERSAOLISTAS WHERE CDVERSAO = '1'");
}

}  // namespace db
