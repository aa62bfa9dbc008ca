/*
 * Writes the rows of a query straight into the JSON text of a packet. streamedPacket finds the
 * column of each field once, by name, then walks the rows and lets writeCell put out each value by
 * its field's type. The finished text becomes a preserialised Value, so the punctuation written
 * here must form complete JSON by itself.
 */
#include "server/methods/StreamedPacket.h"

#include "frame/wire/JsonWriter.h"
#include "server/database/DatabaseError.h"
#include "server/database/Rows.h"

#include <QVarLengthArray>

using namespace Qt::StringLiterals;

namespace server {

namespace {

// Runs before the first row is read, so a query that lacks a field fails even when it returns no
// rows. Up to 64 positions fit without a heap allocation.
QVarLengthArray<int, 64> columnsOf(const sql::Rows &rows, const QList<frame::FieldDef> &fields)
{
    QVarLengthArray<int, 64> columns;
    for (const frame::FieldDef &f : fields) {
        const int index = rows.columnIndex(f.name);
        if (index < 0)
            throw sql::DatabaseError(sql::statementHead(rows.sql()) + u": sem a coluna "_s +
                                     f.name);
        columns.append(index);
    }
    return columns;
}

void writeCell(frame::JsonWriter &out, const sql::Rows &rows, int column,
               const frame::FieldDef &field)
{
    if (rows.isNull(column)) {
        out.writeNull();
        return;
    }
    // A new field type needs its own case here, or its cell would be left empty and break the
    // JSON.
    switch (field.type) {
        case frame::FieldType::String:
            out.writeUtf8String(rows.utf8(column), field.size);
            return;
        case frame::FieldType::Double:
            out.writeNumber(rows.number(column));
            return;
        case frame::FieldType::DateTime:
            if (const std::optional<sql::CivilDate> date = rows.date(column)) {
                out.writeRaw("\"");
                out.writeRaw(date->text());
                out.writeRaw("\"");
            } else {
                out.writeNull();  // a stored text that is no date reads as an empty date
            }
            return;
    }
}

}  // namespace

frame::Value streamedPacket(sql::Rows &rows, const QList<frame::FieldDef> &fields)
{
    const QVarLengthArray<int, 64> columns = columnsOf(rows, fields);
    frame::JsonWriter out;
    out.writeRaw("{\"$packet\":{");
    out.writeFields(fields);
    out.writeRaw(",\"rows\":[");
    // The comma goes before every row but the first: two rows give [..],[..] and no rows leave an
    // empty array.
    for (bool first = true; rows.next(); first = false) {
        out.writeRaw(first ? "[" : ",[");
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i > 0)
                out.writeRaw(",");
            writeCell(out, rows, columns.at(i), fields.at(i));
        }
        out.writeRaw("]");
    }
    // Closes the rows, the packet and the outer object, in that order.
    out.writeRaw("]}}");
    return frame::Value::preserialised(out.take());
}

}  // namespace server
