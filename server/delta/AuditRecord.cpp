/*
 * Collects typed cells by field name and writes them as one JSON object. add() keeps arrival order
 * and json() sorts only when asked, so the same fields give the same text whatever order they came
 * in.
 */
#include "server/delta/AuditRecord.h"

#include "frame/wire/IsoDate.h"
#include "frame/wire/JsonWriter.h"

#include <algorithm>

namespace server {

void AuditRecord::add(const QString &field, const QVariant &cell, frame::FieldType type)
{
    for (Field &f : m_fields) {
        // Names match exactly, so "Id" and "ID" are two fields.
        if (f.name == field) {
            f = {field, cell, type};  // one value per field, the last given
            return;
        }
    }
    m_fields.append({field, cell, type});
}

QByteArray AuditRecord::json() const
{
    // Pointers are sorted rather than fields, which avoids copying cells and leaves m_fields
    // untouched.
    QList<const Field *> sorted;
    sorted.reserve(m_fields.size());
    for (const Field &f : m_fields)
        sorted.append(&f);
    std::sort(sorted.begin(), sorted.end(),
              [](const Field *a, const Field *b) { return a->name < b->name; });
    frame::JsonWriter out;
    out.writeRaw("{");
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const Field &f = *sorted.at(i);
        if (i > 0)
            out.writeRaw(",");
        out.writeString(f.name);
        out.writeRaw(":");
        // Checked before the type, or a null number would be written as 0.
        if (f.cell.isNull()) {
            out.writeNull();
            continue;
        }
        switch (f.type) {
            case frame::FieldType::String:
                out.writeString(f.cell.toString());
                break;
            case frame::FieldType::Double:
                out.writeNumber(f.cell.toDouble());
                break;
            case frame::FieldType::DateTime:
                out.writeString(frame::isoDateText(f.cell.toDateTime()));
                break;
        }
    }
    out.writeRaw("}");
    return out.take();
}

}  // namespace server
