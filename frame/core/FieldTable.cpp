/*
 * Turns a table of rows into fields of a record set; a null label or format leaves that setting
 * untouched, while the display width is set for each row, zero included.
 */
#include "frame/core/FieldTable.h"

#include "frame/core/RecordSet.h"

namespace frame {

void declareFields(RecordSet &set, std::span<const FieldRow> rows)
{
    for (const FieldRow &row : rows) {
        Field *field = set.addField(QString::fromUtf16(row.name), row.type, row.size);
        if (row.label)
            field->setDisplayLabel(QString::fromUtf16(row.label));
        if (row.displayFormat)
            field->setDisplayFormat(QString::fromUtf16(row.displayFormat));
        field->setDisplayWidth(row.displayWidth);
        if (row.hidden)
            field->setVisible(false);
    }
}

}  // namespace frame
