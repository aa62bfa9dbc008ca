/*
 * Checks a client's delta against a table's declared columns before its rows are used, then
 * converts those rows. The constructor builds m_columns in the delta's field order, so position i
 * in a row belongs to column i; the conversions depend on that match. Any mismatch throws through
 * refuse(). The free functions at the end turn single cells into JSON or text and compare them by
 * declared type.
 */
#include "server/delta/DeltaLayout.h"

#include "server/errors/Errors.h"

#include <QDateTime>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace server {

namespace {

QString typeName(frame::FieldType type)
{
    switch (type) {
        case frame::FieldType::String:
            return u"texto"_s;
        case frame::FieldType::Double:
            return u"número"_s;
        case frame::FieldType::DateTime:
            return u"data e hora"_s;
    }
    return {};
}

// The type must match exactly, with no conversion: an int is refused for a Double field. Null fits
// every type.
bool cellFits(const QVariant &cell, frame::FieldType type)
{
    if (cell.isNull())
        return true;
    switch (type) {
        case frame::FieldType::String:
            return cell.metaType() == QMetaType::fromType<QString>();
        case frame::FieldType::Double:
            return cell.metaType() == QMetaType::fromType<double>();
        case frame::FieldType::DateTime:
            return cell.metaType() == QMetaType::fromType<QDateTime>();
    }
    return false;
}

}  // namespace

// The result points into columns, so it lasts only while that list is unchanged; null means no
// such field.
const ColumnSpec *TableSpec::column(const QString &field) const
{
    for (const ColumnSpec &c : columns) {
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

DeltaLayout::DeltaLayout(const QString &method, const TableSpec &table,
                         const frame::DeltaPacket &delta)
    : m_method(method), m_table(table)
{
    for (const frame::FieldDef &f : delta.fields) {
        const ColumnSpec *c = table.column(f.name);
        if (!c)
            refuse(u"o campo \"%1\" não pertence a esta tabela"_s.arg(f.name));
        if (c->type != f.type) {
            refuse(u"o campo \"%1\" deve ser do tipo %2, e não %3"_s.arg(f.name, typeName(c->type),
                                                                         typeName(f.type)));
        }
        // Pointers are compared, so "nome" and "NOME" count as a repeat, both having resolved to
        // the same column.
        if (m_columns.contains(c))
            refuse(u"o campo \"%1\" aparece mais de uma vez"_s.arg(f.name));
        m_columns.append(c);
    }
    // Runs after the loop because indexOf() searches the columns gathered there.
    for (const QString &key : table.keyFields) {
        if (indexOf(key) < 0)
            refuse(u"falta o campo chave \"%1\""_s.arg(key));
    }
    // An insert has no old row to check and a delete no new one; an update has both checked.
    for (const frame::DeltaChange &change : delta.changes) {
        if (change.op != frame::ChangeOp::Insert)
            checkRow(change.oldRow);
        if (change.op != frame::ChangeOp::Delete)
            checkRow(change.newRow);
    }
}

// Always throws, so callers go on without a return, as the constructor does when it uses c after
// the null check.
void DeltaLayout::refuse(const QString &why) const
{
    throw ParamsError(
        u"As alterações enviadas a %1 não correspondem à tabela %2: %3. Nada foi gravado."_s.arg(
            m_method, m_table.table, why));
}

void DeltaLayout::checkRow(const frame::Row &row) const
{
    // Must come before the loop, which uses one index for both lists.
    if (row.size() != m_columns.size()) {
        refuse(u"uma linha tem %1 valores para %2 campos"_s.arg(row.size()).arg(m_columns.size()));
    }
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (!cellFits(row.at(i), m_columns.at(i)->type)) {
            refuse(u"o valor do campo \"%1\" não é do tipo %2"_s.arg(
                m_columns.at(i)->field, typeName(m_columns.at(i)->type)));
        }
    }
}

qsizetype DeltaLayout::indexOf(const QString &field) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i)->field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Keys are upper-cased, so a lookup must use the upper-case name however the table declares it.
RowValues DeltaLayout::values(const frame::Row &row) const
{
    RowValues values;
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        values.insert(m_columns.at(i)->field.toUpper(), row.at(i));
    return values;
}

// Leaves out the columns that stored() rejects, while i still counts them so that cells and
// columns stay aligned.
QJsonObject DeltaLayout::storedJson(const frame::Row &row) const
{
    QJsonObject json;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (stored(i))
            json.insert(m_columns.at(i)->field, jsonCell(row.at(i), m_columns.at(i)->type));
    }
    return json;
}

QJsonValue jsonCell(const QVariant &cell, frame::FieldType type)
{
    if (cell.isNull())
        return QJsonValue::Null;
    switch (type) {
        case frame::FieldType::String:
            return cell.toString();
        case frame::FieldType::Double:
            return cell.toDouble();
        case frame::FieldType::DateTime:
            return cell.toDateTime().toString(Qt::ISODateWithMs);
    }
    return QJsonValue::Null;
}

// A null cell and an empty string both give an empty text, so the result cannot tell them apart.
// Doubles use the shortest form that reads back the same, such as 0.1.
QString cellText(const QVariant &cell, frame::FieldType type)
{
    if (cell.isNull())
        return {};
    if (type == frame::FieldType::Double)
        return QString::number(cell.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (type == frame::FieldType::DateTime)
        return cell.toDateTime().toString(Qt::ISODateWithMs);
    return cell.toString();
}

// Null equals only null, so null against 0 is a change. This test comes first because the
// conversions below would turn a null number into 0.
bool sameCell(const QVariant &a, const QVariant &b, frame::FieldType type)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    switch (type) {
        case frame::FieldType::String:
            return a.toString() == b.toString();
        case frame::FieldType::Double:
            return a.toDouble() == b.toDouble();  // exactly as stored: no tolerance
        case frame::FieldType::DateTime:
            // Compares moments, not their written form: 12:00 UTC equals 09:00 at UTC-3.
            return a.toDateTime() == b.toDateTime();
    }
    return false;
}

}  // namespace server
