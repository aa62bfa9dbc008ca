#pragma once

#include "server/database/Product.h"

#include <QStringList>

namespace sql {
class Connection;
}

namespace db {

// The version this build's schema definition creates; later builds add migration steps.
constexpr int kSchemaVersion = 5;

// Creates or migrates the schema to kSchemaVersion in one transaction of its own; running
// it on a current database changes nothing. Safe when several servers start at once on
// one PostgreSQL database. Throws sql::DatabaseError.
void createSchema(sql::Connection &db);

// The version recorded in the database, 0 when it has no schema yet.
int schemaVersion(sql::Connection &db);

// The statements that create one table and its indexes on a product.
QStringList tableStatements(sql::Product product, const QString &table);

}  // namespace db
