/*
 * Builds a detached copy of a record set from its cells as displayed. The rows are read before the
 * target's fields are created, because the size of a text field comes from the longest text found.
 * The packet and the target's fields get the same names, types and sizes, and the packet is loaded
 * last, when the fields exist.
 */
#include "frame/core/ShownCopy.h"

#include "frame/core/Field.h"
#include "frame/core/RecordSet.h"

namespace frame {

namespace {

// Decides both how a cell is copied and how its field is sized, so the two places must keep using
// the same test.
bool showsAsText(const Field &field)
{
    return field.type() == FieldType::String;
}

QList<Row> shownRows(const RecordSet &source, const QList<const Field *> &fields)
{
    QList<Row> rows;
    // A closed source gives no rows, yet the target still receives its fields and is opened empty.
    if (!source.isActive())
        return rows;
    for (int r = 0; r < source.recordCount(); ++r) {
        const RecordSet::RowReader reader(source, r);
        Row row;
        for (const Field *f : fields)
            row.append(showsAsText(*f) ? QVariant(f->displayText()) : f->value());
        rows.append(row);
    }
    return rows;
}

// A text field as wide as its longest text, so the copy cuts nothing.
int widest(const QList<Row> &rows, qsizetype column)
{
    // Starting at 1 keeps the size valid for a list without rows or with only empty texts; "AB"
    // and "ABCDE" give 5.
    qsizetype size = 1;
    for (const Row &row : rows)
        size = qMax(size, row.at(column).toString().size());
    return int(size);
}

}  // namespace

void copyAsShown(const RecordSet &source, const QStringList &fieldNames, RecordSet &target)
{
    QList<const Field *> fields;
    for (const QString &name : fieldNames)
        fields.append(source.fieldByName(name));
    DataPacket packet;
    packet.rows = shownRows(source, fields);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const Field &from = *fields.at(i);
        const int size = showsAsText(from) ? widest(packet.rows, i) : 0;
        packet.fields.append({from.fieldName(), from.type(), size});
        Field *to = target.addField(from.fieldName(), from.type(), size);
        to->setDisplayLabel(from.displayLabel());
        to->setDisplayFormat(from.displayFormat());
        to->setDisplayWidth(from.displayWidth());
        to->setVisible(from.isVisible());
    }
    target.loadPacket(std::move(packet));
}

}  // namespace frame
