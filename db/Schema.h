#pragma once

#include <QSqlDatabase>
#include <QStringList>

namespace db {

// The version this build's schema definition creates; later builds add migration steps.
constexpr int kSchemaVersion = 3;

// Creates or migrates the schema to kSchemaVersion in one transaction of its own; running
// it on a current database changes nothing. Safe when several servers start at once on
// one PostgreSQL database. Throws db::Error.
void createSchema(QSqlDatabase &db);

// The version recorded in the database, 0 when it has no schema yet.
int schemaVersion(QSqlDatabase &db);

// The statements that create one table and its indexes on the connection's product.
QStringList tableStatements(const QSqlDatabase &db, const QString &table);

}  // namespace db
