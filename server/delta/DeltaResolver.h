#pragma once

#include "frame/wire/Packet.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace server {

struct MethodContext;

// A delta row by field name (upper case, as the fields travel); a null cell is an invalid
// QVariant. Generators read the other fields of the inserted row through it.
using RowValues = QHash<QString, QVariant>;

// One field of the record set a table is saved from.
struct ColumnSpec
{
    QString field;   // the record-set field name
    QString column;  // the table column; empty: not stored (lookup or display text)
    frame::FieldType type = frame::FieldType::String;
};

// Assigns a key the server owns (a sequence, a message number ...) to an inserted row.
// Runs inside the request's transaction, before the row is written; returns the cell
// (a QString, a double or a QDateTime, as the field's type says).
using KeyGenerator = std::function<QVariant(MethodContext &, const RowValues &)>;

struct GeneratedKey
{
    QString field;
    KeyGenerator next;
    bool always = false;  // false: only when the client sent the field null or empty
};

// How one record set maps onto one table. Identifiers come only from here, never from the
// request.
struct TableSpec
{
    QString table;
    QList<ColumnSpec> columns;
    QList<QString> keyFields;       // identify the stored row of an update or delete
    QList<GeneratedKey> generated;  // server-assigned fields of inserts
    QString returnedKey;            // field whose value a key-kind save returns; may be empty

    const ColumnSpec *column(const QString &field) const;  // case-insensitive
};

// Applies every change of the delta to the table, in order, inside the request's
// transaction; writes one AUDITLOG row per change.
// - Every delta field must be a field of the table with the same type, and every key field
//   must be present; otherwise ParamsError, before anything is written.
// - An update or delete whose stored row no longer holds the `old` values of the stored
//   columns (NULL-safe, doubles exactly) throws ConflictError.
// Returns returnedKey's value of the last inserted or updated row as text (empty when the
// table has none or the delta only deletes). The caller's transaction makes it all or none.
QString applyDelta(MethodContext &ctx, const TableSpec &table, const frame::DeltaPacket &delta);

}  // namespace server
