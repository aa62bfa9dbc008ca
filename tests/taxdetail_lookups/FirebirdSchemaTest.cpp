/*
 * Compares the lookup tables of the Firebird test database with the server's own table
 * definitions. Both sides are turned into the same kind of text, one entry per column:
 * serverColumns() from the definitions in code, firebirdColumns() from Firebird's system tables.
 * The test then compares the joined lists, so a difference in name, type, size, NOT NULL or column
 * order shows up as readable text.
 */
#include "LookupDatabase.h"

#include "db/TableDef.h"
#include "frame/core/SharedDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using lookuptest::LookupBackend;
using lookuptest::LookupDatabase;

namespace {

// The tables the Firebird script creates for the lookups, which must keep the server's names,
// order, sizes and keys so the same texts read the same columns on every product.
const QStringList lookupTables = {u"PAIS"_s,       u"ESTADO"_s,      u"MUNICIPIO"_s,
                                  u"PRODUTO"_s,    u"UNIDMEDIDA"_s,  u"IMPOSTO"_s,
                                  u"MODDOCFISC"_s, u"GRUPOFISCAL"_s, u"MENSAGEM"_s};

// Gives for example "CDPAIS VARCHAR(4) NOT NULL". The wording has to match firebirdColumns() to
// the letter. A type other than the two known ones becomes "?", which that function never
// produces, so such a column fails the comparison.
QString described(const db::ColumnDef &column)
{
    QString type = column.type == db::ColumnType::Text     ? u"VARCHAR(%1)"_s.arg(column.size)
                   : column.type == db::ColumnType::Double ? u"DOUBLE PRECISION"_s
                                                           : u"?"_s;
    return column.name + u' ' + type + (column.notNull ? u" NOT NULL"_s : QString());
}

QStringList serverColumns(const QString &table)
{
    for (const db::TableDef &def : db::referenceTables()) {
        if (def.name == table) {
            QStringList columns;
            for (const db::ColumnDef &column : def.columns)
                columns.append(described(column));
            return columns;
        }
    }
    // An unknown table gives an empty list, which the test rejects.
    return {};
}

// RDB$FIELD_TYPE 37 is VARCHAR, 27 DOUBLE PRECISION.
QStringList firebirdColumns(const QString &table)
{
    QSqlQuery query(frame::dtmDBGeral().database());
    // System names are padded CHAR columns, hence the TRIM. The length is taken in characters, not
    // bytes, and a nullable column has a NULL flag, which COALESCE turns into 0.
    query.prepare(
        u"SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$CHARACTER_LENGTH,"
        " COALESCE(RF.RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS RF"
        " JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
        " WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION"_s);
    query.addBindValue(table);
    // Without the throw a failed query would look like a table with no columns.
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
    QStringList columns;
    while (query.next()) {
        const int type = query.value(1).toInt();
        // Other types keep their number, so a type 8 column reads "tipo 8" in the failure.
        const QString typeName = type == 37   ? u"VARCHAR(%1)"_s.arg(query.value(2).toInt())
                                 : type == 27 ? u"DOUBLE PRECISION"_s
                                              : u"tipo %1"_s.arg(type);
        columns.append(query.value(0).toString() + u' ' + typeName +
                       (query.value(3).toInt() ? u" NOT NULL"_s : QString()));
    }
    return columns;
}

TEST(FirebirdSchemaTest, LookupTablesMatchTheServersSchema)
{
    std::unique_ptr<LookupDatabase> database;
    LOOKUP_OPEN_DATABASE(database, LookupBackend::Firebird);
    for (const QString &table : lookupTables) {
        SCOPED_TRACE(table.toStdString());
        const QStringList server = serverColumns(table);
        // If both lists were empty they would compare equal, so a name missing from the
        // definitions has to stop the test here.
        ASSERT_FALSE(server.isEmpty());
        EXPECT_EQ(firebirdColumns(table).join(u", ").toStdString(),
                  server.join(u", ").toStdString());
    }
}

}  // namespace
