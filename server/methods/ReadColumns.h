#pragma once

#include "frame/wire/Packet.h"
#include "frame/wire/Value.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace server {

struct MethodContext;
struct TableSpec;

// One field of a packet a read answers with: a column of the main table (alias "d") or an
// SQL expression over the joined tables (a name shown beside a code). The same list gives
// the packet's fields, the SELECT list and, for saves, which fields are stored.
struct ReadColumn
{
    frame::FieldDef field;
    QString expression;  // empty: the main table's column of the same name

    bool stored() const { return expression.isEmpty(); }
};

ReadColumn stored(frame::FieldDef field);
ReadColumn joined(frame::FieldDef field, const char *expression);
ReadColumn storedText(const char *name, int size);
ReadColumn storedNumber(const char *name);
ReadColumn joinedText(const char *name, int size, const char *expression);

QList<frame::FieldDef> fieldsOf(const QList<ReadColumn> &columns);
QString selectList(const QList<ReadColumn> &columns);  // "d.A, x.NM AS B, ..."
// The fields of the main table's own columns, in order, less those named in `except`: what
// a copy of a row reads and writes.
QList<frame::FieldDef> storedFieldsOf(const QList<ReadColumn> &columns,
                                      const QStringList &except = {});
QStringList namesOf(const QList<frame::FieldDef> &fields);

// A read of one table (alias "d") with the joins that name its codes.
struct TableRead
{
    QString table;
    QList<ReadColumn> columns;  // the packet's fields, in order
    QString joins;              // what follows "FROM table d"
    QString orderBy;
};

// A condition "d.column = value"; a value of "T" drops it when `all` allows that.
struct ReadFilter
{
    QString column;
    QString value;
    bool all = false;
};

ReadFilter exactly(const char *column, const QString &value);
ReadFilter unlessAll(const char *column, const QString &value);

frame::Value readPacket(MethodContext &ctx, const TableRead &read,
                        const QList<ReadFilter> &filters);

// The table a record set of these fields is saved to: stored fields map to their column,
// joined ones are carried but not written.
TableSpec tableSpecOf(const QString &table, const QList<ReadColumn> &columns,
                      const QStringList &keyFields);

}  // namespace server
