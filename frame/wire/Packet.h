#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace frame {

// The three field types that travel in packets.
enum class FieldType { String, DateTime, Double };

struct FieldDef
{
    QString name;
    FieldType type = FieldType::String;
    int size = 0;  // maximum length in characters, strings only

    friend bool operator==(const FieldDef &, const FieldDef &) = default;
};

// The position of the field called `name` (case-insensitive) in `fields`, -1 when absent.
int indexOfField(const QList<FieldDef> &fields, QStringView name);

// One row of cells in field order. A null cell is an invalid QVariant; otherwise the
// cell holds a QString, a double or a QDateTime, as its field's type says.
using Row = QList<QVariant>;

// The whole content of a record set.
struct DataPacket
{
    QList<FieldDef> fields;
    QList<Row> rows;

    int fieldIndex(QStringView name) const;  // case-insensitive, -1 when absent
    friend bool operator==(const DataPacket &, const DataPacket &);
};

enum class ChangeOp { Insert, Update, Delete };

struct DeltaChange
{
    ChangeOp op = ChangeOp::Insert;
    Row oldRow;  // update and delete: the row as loaded or last merged
    Row newRow;  // insert and update: the row as it stands now
};

// The pending changes of a record set, one entry per changed row in first-change order.
struct DeltaPacket
{
    QList<FieldDef> fields;
    QList<DeltaChange> changes;

    int fieldIndex(QStringView name) const;
    friend bool operator==(const DeltaPacket &, const DeltaPacket &);
};

// Portuguese name of a field type, for messages.
QString fieldTypeName(FieldType type);

bool cellsEqual(const QVariant &a, const QVariant &b);
bool isNullCell(const QVariant &cell);  // invalid, or an invalid date

}  // namespace frame
