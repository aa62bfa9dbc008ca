#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {

// Column kinds of the portable schema; the dialect turns them into each product's types.
enum class ColumnType { Text, LongText, Date, Double, Integer, AutoKey };

struct ColumnDef
{
    QString name;
    ColumnType type = ColumnType::Text;
    int size = 0;  // Text only
    bool notNull = false;
    QString defaultValue;  // an SQL literal, e.g. "'N'"; empty for none
};

struct IndexDef
{
    QString name;
    QStringList columns;
    bool unique = false;
};

struct TableDef
{
    QString name;
    QList<ColumnDef> columns;
    QStringList primaryKey;  // empty when an AutoKey column is the key
    QList<IndexDef> indexes;

    const ColumnDef *column(const QString &name) const;
};

// Shorthands that keep the table declarations one line per column.
ColumnDef text(const char *name, int size);
ColumnDef longText(const char *name);       // unbounded text (audit values)
ColumnDef key(const char *name, int size);  // text, not null: part of a primary key
ColumnDef flag(const char *name, const char *defaultValue = nullptr);  // "S"/"N" text(1)
ColumnDef date(const char *name);
ColumnDef number(const char *name);
ColumnDef integer(const char *name);
ColumnDef autoKey(const char *name);
QStringList names(std::initializer_list<const char *> list);

// The declarations, grouped by who owns the data.
QList<TableDef> referenceTables();  // the suite's registries the lookups read
QList<TableDef> ruleTables();       // rules, taxes, details, CFOPs, groups, messages, bindings
QList<TableDef> registryTables();   // CST, parties, Simples Nacional, code tables, service tables
QList<TableDef> accessTables();     // the server's access tokens (schema version 3)

QList<TableDef> allTables();
const TableDef *findTable(const QString &name);

}  // namespace db
