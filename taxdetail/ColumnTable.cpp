/*
 * Builds the grid's column objects from constant rows, keeping their order.
 */
#include "taxdetail/ColumnTable.h"

#include "taxdetail/FiscalPickLists.h"

namespace taxdetail {

QList<frame::GridColumn> gridColumns(std::span<const ColumnRow> rows)
{
    QList<frame::GridColumn> columns;
    columns.reserve(qsizetype(rows.size()));
    for (const ColumnRow &row : rows) {
        frame::GridColumn column;
        column.fieldName = QString::fromUtf16(row.field);
        // Passed on as it is; a 0 is not resolved to a width here.
        column.width = row.width;
        // Flags are bits and combine: 5 gives a read-only column with a lookup button.
        column.readOnly = (row.flags & kReadOnly) != 0;
        if (row.flags & kPickList)
            column.pickList = pickListOf(column.fieldName);
        if (row.flags & kEllipsis)
            column.buttonStyle = frame::GridColumn::ButtonStyle::Ellipsis;
        columns << column;
    }
    return columns;
}

}  // namespace taxdetail
