/*
 * Builds the column descriptions that the table declarations are made of, and joins the four table
 * groups into one schema that can be searched by name. The shorthands fill ColumnDef by position,
 * so reordering that struct's fields would change what they mean. Both lookups ignore case and
 * give nullptr for an unknown name.
 */
#include "db/TableDef.h"

namespace db {

const ColumnDef *TableDef::column(const QString &name) const
{
    // The result points into this table's own list, so it lasts only while that list is unchanged.
    for (const ColumnDef &c : columns) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

ColumnDef text(const char *name, int size)
{
    return ColumnDef{QLatin1String(name), ColumnType::Text, size, false, QString()};
}

ColumnDef longText(const char *name)
{
    return ColumnDef{QLatin1String(name), ColumnType::LongText, 0, false, QString()};
}

ColumnDef key(const char *name, int size)
{
    return ColumnDef{QLatin1String(name), ColumnType::Text, size, true, QString()};
}

ColumnDef flag(const char *name, const char *defaultValue)
{
    ColumnDef c{QLatin1String(name), ColumnType::Text, 1, false, QString()};
    // The default is kept as an SQL literal: N becomes 'N', quotes included, while nullptr leaves
    // the column without one.
    if (defaultValue)
        c.defaultValue = u'\'' + QLatin1String(defaultValue) + u'\'';
    return c;
}

ColumnDef date(const char *name)
{
    return ColumnDef{QLatin1String(name), ColumnType::Date, 0, false, QString()};
}

ColumnDef number(const char *name)
{
    return ColumnDef{QLatin1String(name), ColumnType::Double, 0, false, QString()};
}

ColumnDef integer(const char *name)
{
    return ColumnDef{QLatin1String(name), ColumnType::Integer, 0, false, QString()};
}

ColumnDef autoKey(const char *name)
{
    return ColumnDef{QLatin1String(name), ColumnType::AutoKey, 0, true, QString()};
}

QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out.append(QLatin1String(n));
    return out;
}

QList<TableDef> allTables()
{
    return referenceTables() + ruleTables() + registryTables() + accessTables();
}

const TableDef *findTable(const QString &name)
{
    // Built on the first call and kept until the program ends, so returned pointers stay valid.
    static const QList<TableDef> tables = allTables();
    for (const TableDef &t : tables) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

}  // namespace db
