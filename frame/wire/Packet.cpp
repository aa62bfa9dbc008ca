/*
 * Finds fields by name and compares packets, deltas and single cells. Both equality operators
 * compare the field lists first, then descend through rowsEqual to cellsEqual, so one rule for
 * nulls and types decides at every level. Order counts: the same rows in another sequence make
 * unequal packets. Field names match without regard to case in lookups, but exactly in
 * comparisons.
 */
#include "frame/wire/Packet.h"

#include <algorithm>

namespace frame {

namespace {

bool rowsEqual(const Row &a, const Row &b)
{
    // Passing both ends makes rows of different lengths unequal instead of reading past the
    // shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), cellsEqual);
}

bool changesEqual(const DeltaChange &a, const DeltaChange &b)
{
    return a.op == b.op && rowsEqual(a.oldRow, b.oldRow) && rowsEqual(a.newRow, b.newRow);
}

}  // namespace

int indexOfField(const QList<FieldDef> &fields, QStringView name)
{
    // With duplicate names the first position wins.
    for (int i = 0; i < fields.size(); ++i) {
        if (name.compare(fields.at(i).name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int DataPacket::fieldIndex(QStringView name) const
{
    return indexOfField(fields, name);
}

bool operator==(const DataPacket &a, const DataPacket &b)
{
    return a.fields == b.fields &&
           std::equal(a.rows.begin(), a.rows.end(), b.rows.begin(), b.rows.end(), rowsEqual);
}

int DeltaPacket::fieldIndex(QStringView name) const
{
    return indexOfField(fields, name);
}

bool operator==(const DeltaPacket &a, const DeltaPacket &b)
{
    return a.fields == b.fields && std::equal(a.changes.begin(), a.changes.end(), b.changes.begin(),
                                              b.changes.end(), changesEqual);
}

QString fieldTypeName(FieldType type)
{
    switch (type) {
        case FieldType::String:
            return QStringLiteral("texto");
        case FieldType::DateTime:
            return QStringLiteral("data e hora");
        case FieldType::Double:
            return QStringLiteral("número");
    }
    return QString();
}

bool isNullCell(const QVariant &cell)
{
    if (!cell.isValid())
        return true;
    // The type test must precede the cast. An empty string is not null.
    return cell.typeId() == QMetaType::QDateTime &&
           !static_cast<const QDateTime *>(cell.constData())->isValid();
}

// Null equals only null; otherwise both cells must hold the same type and value, so a
// string "5" never equals a double 5.
bool cellsEqual(const QVariant &a, const QVariant &b)
{
    const bool aNull = isNullCell(a);
    const bool bNull = isNullCell(b);
    // With one null the flags differ, giving false; with two they agree, giving true.
    if (aNull || bNull)
        return aNull == bNull;
    if (a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
        case QMetaType::QString:
            return *static_cast<const QString *>(a.constData()) ==
                   *static_cast<const QString *>(b.constData());
        case QMetaType::Double:
            // Exact comparison with no tolerance; NaN is unequal even to itself.
            return a.toDouble() == b.toDouble();
        case QMetaType::QDateTime:
            // Compares moments, so the same instant in two time zones is equal.
            return a.toDateTime() == b.toDateTime();
        default:
            return a == b;
    }
}

}  // namespace frame
