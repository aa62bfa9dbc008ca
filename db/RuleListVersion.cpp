#include "db/RuleListVersion.h"

#include "db/Schema.h"
#include "server/database/Connection.h"

namespace db {

namespace {

const QString kBump =
    QStringLiteral("UPDATE VERSAOREGRAS SET NRVERSAO = NRVERSAO + 1 WHERE CDVERSAO = '1'");

// SQLite has row triggers only, and one writer at a time: the counter moves once per row.
QStringList sqliteTriggers(const QString &table)
{
    QStringList out;
    for (const char *event : {"INSERT", "UPDATE", "DELETE"}) {
        const QString name = table + QStringLiteral("_VERSAOREGRAS_") + QLatin1Char(event[0]);
        out.append(QStringLiteral("DROP TRIGGER IF EXISTS ") + name);
        out.append(QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN %4; END")
                       .arg(name, QLatin1String(event), table, kBump));
    }
    return out;
}

// On PostgreSQL the rule saves of several servers run at once. The counter's row lock is
// taken at COMMIT (a deferred trigger), after every other lock of the writer: concurrent
// rule saves then neither wait on each other for their whole transaction nor deadlock over
// the counter. A transaction moves it once, however many rows it writes. TRUNCATE has
// statement triggers only; it locks the whole table anyway.
QStringList postgresTriggers(const QString &table)
{
    const QString rows = table + QStringLiteral("_VERSAOREGRAS");
    const QString truncate = table + QStringLiteral("_VERSAOREGRAS_T");
    return {QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(rows, table),
            QStringLiteral("CREATE CONSTRAINT TRIGGER %1 AFTER INSERT OR UPDATE OR DELETE ON %2 "
                           "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
                           "EXECUTE FUNCTION VERSAOREGRAS_AVANCA()")
                .arg(rows, table),
            QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(truncate, table),
            QStringLiteral("CREATE TRIGGER %1 AFTER TRUNCATE ON %2 "
                           "FOR EACH STATEMENT EXECUTE FUNCTION VERSAOREGRAS_AVANCA()")
                .arg(truncate, table)};
}

// The transaction-local setting remembers that this transaction moved the counter already.
QString postgresFunction()
{
    return QStringLiteral(
               "CREATE OR REPLACE FUNCTION VERSAOREGRAS_AVANCA() RETURNS trigger "
               "LANGUAGE plpgsql AS $$ BEGIN "
               "IF current_setting('fiscal.versaoregras_movida', true) IS DISTINCT FROM 'S' "
               "THEN ") +
           kBump +
           QStringLiteral(
               "; PERFORM set_config('fiscal.versaoregras_movida', 'S', true); END IF; "
               "RETURN NULL; END $$");
}

}  // namespace

QStringList ruleListWatchedTables()
{
    return {QStringLiteral("REGRAFISCAL"), QStringLiteral("AGRUPIMPOSTOS")};
}

void createRuleListVersion(sql::Connection &db)
{
    for (const QString &statement : tableStatements(db.product(), QStringLiteral("VERSAOREGRAS")))
        db.execute(statement);
    db.run(
        QStringLiteral("INSERT INTO VERSAOREGRAS (CDVERSAO, NRVERSAO) SELECT '1', 1 "
                       "WHERE NOT EXISTS (SELECT 1 FROM VERSAOREGRAS)"));
    const bool postgres = db.product() == sql::Product::PostgreSQL;
    if (postgres)
        db.execute(postgresFunction());
    for (const QString &table : ruleListWatchedTables()) {
        for (const QString &statement : postgres ? postgresTriggers(table) : sqliteTriggers(table))
            db.execute(statement);
    }
}

QString ruleListVersionQuery()
{
    return QStringLiteral("SELECT NRVERSAO FROM VERSAOREGRAS WHERE CDVERSAO = '1'");
}

}  // namespace db
