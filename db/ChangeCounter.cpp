#include "db/ChangeCounter.h"

#include "db/Schema.h"
#include "server/database/Connection.h"

namespace db {

namespace {

QString bump(const ChangeCounter &counter)
{
    return QStringLiteral("UPDATE %1 SET NRVERSAO = NRVERSAO + 1 WHERE CDVERSAO = '1'")
        .arg(QLatin1String(counter.table));
}

QString functionName(const ChangeCounter &counter)
{
    return QLatin1String(counter.table) + QStringLiteral("_AVANCA");
}

// SQLite has row triggers only, and one writer at a time: the counter moves once per row,
// which is cheap on a one-row table.
QStringList sqliteTriggers(const ChangeCounter &counter, const QString &table)
{
    QStringList out;
    for (const char *event : {"INSERT", "UPDATE", "DELETE"}) {
        const QString name =
            QStringLiteral("%1_%2_%3")
                .arg(table, QLatin1String(counter.triggerTag), QString(QLatin1Char(event[0])));
        out.append(QStringLiteral("DROP TRIGGER IF EXISTS ") + name);
        out.append(QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN %4; END")
                       .arg(name, QLatin1String(event), table, bump(counter)));
    }
    return out;
}

// Once per statement, TRUNCATE included.
QStringList postgresStatementTriggers(const ChangeCounter &counter, const QString &table)
{
    const QString name = table + QLatin1Char('_') + QLatin1String(counter.triggerTag);
    return {QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(name, table),
            QStringLiteral("CREATE TRIGGER %1 AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON %2 "
                           "FOR EACH STATEMENT EXECUTE FUNCTION %3()")
                .arg(name, table, functionName(counter))};
}

// The counter's row lock is taken at COMMIT, after every other lock of the writer:
// concurrent writers then neither wait on each other for their whole transaction nor
// deadlock over the counter. TRUNCATE has statement triggers only; it locks the whole table
// anyway.
QStringList postgresDeferredTriggers(const ChangeCounter &counter, const QString &table)
{
    const QString rows = table + QLatin1Char('_') + QLatin1String(counter.triggerTag);
    const QString truncate = rows + QStringLiteral("_T");
    return {QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(rows, table),
            QStringLiteral("CREATE CONSTRAINT TRIGGER %1 AFTER INSERT OR UPDATE OR DELETE ON %2 "
                           "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
                           "EXECUTE FUNCTION %3()")
                .arg(rows, table, functionName(counter)),
            QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(truncate, table),
            QStringLiteral("CREATE TRIGGER %1 AFTER TRUNCATE ON %2 "
                           "FOR EACH STATEMENT EXECUTE FUNCTION %3()")
                .arg(truncate, table, functionName(counter))};
}

// With deferred row triggers, a transaction-local setting remembers that this transaction
// moved the counter already.
QString postgresFunction(const ChangeCounter &counter)
{
    const QString head = QStringLiteral(
                             "CREATE OR REPLACE FUNCTION %1() RETURNS trigger "
                             "LANGUAGE plpgsql AS $$ BEGIN ")
                             .arg(functionName(counter));
    if (!counter.oncePerTransaction)
        return head + bump(counter) + QStringLiteral("; RETURN NULL; END $$");
    const QString moved =
        QStringLiteral("'fiscal.%1_movida'").arg(QString::fromLatin1(counter.triggerTag).toLower());
    return head +
           QStringLiteral("IF current_setting(%1, true) IS DISTINCT FROM 'S' THEN ").arg(moved) +
           bump(counter) +
           QStringLiteral("; PERFORM set_config(%1, 'S', true); END IF; RETURN NULL; END $$")
               .arg(moved);
}

}  // namespace

void createChangeCounter(sql::Connection &db, const ChangeCounter &counter,
                         const QStringList &watchedTables)
{
    const QString table = QLatin1String(counter.table);
    // A database made before the counter existed lacks its table.
    for (const QString &statement : tableStatements(db.product(), table))
        db.execute(statement);
    db.run(QStringLiteral("INSERT INTO %1 (CDVERSAO, NRVERSAO) SELECT '1', 1 "
                          "WHERE NOT EXISTS (SELECT 1 FROM %1)")
               .arg(table));
    const bool postgres = db.product() == sql::Product::PostgreSQL;
    if (postgres)
        db.execute(postgresFunction(counter));
    for (const QString &watched : watchedTables) {
        const QStringList statements = !postgres ? sqliteTriggers(counter, watched)
                                       : counter.oncePerTransaction
                                           ? postgresDeferredTriggers(counter, watched)
                                           : postgresStatementTriggers(counter, watched);
        for (const QString &statement : statements)
            db.execute(statement);
    }
}

QString changeCounterQuery(const ChangeCounter &counter)
{
    return QStringLiteral("SELECT NRVERSAO FROM %1 WHERE CDVERSAO = '1'")
        .arg(QLatin1String(counter.table));
}

}  // namespace db
