/*
 * Builds SELECT statements and save layouts from one list of ReadColumn, so that the fields a
 * packet announces, the columns it reads and the columns a save writes stay in step. An empty
 * expression marks a column as the main table's own; selectList, storedFieldsOf and tableSpecOf
 * branch on that. readPacket puts the pieces together in SQL order (columns, table and joins,
 * filters, sort order) and hands the text and its bound values to packetOf.
 */
#include "server/methods/ReadColumns.h"

#include "server/delta/DeltaResolver.h"
#include "server/methods/MethodsPacket.h"

namespace server {

ReadColumn stored(frame::FieldDef field)
{
    return {std::move(field), QString()};
}

// The expression must not be empty, or the column would count as stored and be read as d.NAME.
ReadColumn joined(frame::FieldDef field, const char *expression)
{
    return {std::move(field), QLatin1String(expression)};
}

ReadColumn storedText(const char *name, int size)
{
    return stored(textField(name, size));
}

ReadColumn storedNumber(const char *name)
{
    return stored(numberField(name));
}

ReadColumn joinedText(const char *name, int size, const char *expression)
{
    return joined(textField(name, size), expression);
}

QList<frame::FieldDef> fieldsOf(const QList<ReadColumn> &columns)
{
    QList<frame::FieldDef> fields;
    fields.reserve(columns.size());
    for (const ReadColumn &c : columns)
        fields.append(c.field);
    return fields;
}

QList<frame::FieldDef> storedFieldsOf(const QList<ReadColumn> &columns, const QStringList &except)
{
    QList<frame::FieldDef> fields;
    for (const ReadColumn &c : columns) {
        if (c.stored() && !except.contains(c.field.name))
            fields.append(c.field);
    }
    return fields;
}

QStringList namesOf(const QList<frame::FieldDef> &fields)
{
    QStringList names;
    names.reserve(fields.size());
    for (const frame::FieldDef &f : fields)
        names.append(f.name);
    return names;
}

QString selectList(const QList<ReadColumn> &columns)
{
    QStringList terms;
    terms.reserve(columns.size());
    for (const ReadColumn &c : columns) {
        // The prefix keeps the name unambiguous when a joined table has the same column, as
        // GRUPOFISCAL has CDGRUPOFISC. AS gives an expression the name of its field.
        if (c.stored())
            terms.append(QStringLiteral("d.") + c.field.name);
        else
            terms.append(c.expression + QStringLiteral(" AS ") + c.field.name);
    }
    return terms.join(QStringLiteral(", "));
}

ReadFilter exactly(const char *column, const QString &value)
{
    return {QLatin1String(column), value, false};
}

ReadFilter unlessAll(const char *column, const QString &value)
{
    return {QLatin1String(column), value, true};
}

frame::Value readPacket(MethodContext &ctx, const TableRead &read, const QList<ReadFilter> &filters)
{
    // WHERE 1 = 1 lets every filter start with AND, and keeps the statement valid when none
    // applies.
    QString sql = QStringLiteral("SELECT ") + selectList(read.columns) + QStringLiteral(" FROM ") +
                  read.table + QStringLiteral(" d") + read.joins + QStringLiteral(" WHERE 1 = 1");
    sql::Params binds;
    for (const ReadFilter &f : filters) {
        // A filter made by exactly() is kept here and compares the "all" mark as a plain value.
        if (f.all && isAll(f.value))
            continue;
        // The column name becomes part of the SQL text, so it must come from code; the value is
        // bound.
        sql += QStringLiteral(" AND d.") + f.column + QStringLiteral(" = ?");
        binds.append(f.value);
    }
    if (!read.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + read.orderBy;
    return packetOf(ctx, sql, binds, fieldsOf(read.columns));
}

TableSpec tableSpecOf(const QString &table, const QList<ReadColumn> &columns,
                      const QStringList &keyFields)
{
    TableSpec desc;
    desc.table = table;
    for (const ReadColumn &c : columns)
        desc.columns.append({c.field.name, c.stored() ? c.field.name : QString(), c.field.type});
    desc.keyFields = keyFields;
    return desc;
}

}  // namespace server
