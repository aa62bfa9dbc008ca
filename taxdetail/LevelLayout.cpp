/*
 * Turns the tables shared by the three levels into one level's fields and grid columns. Both
 * functions walk a table in order and keep the rows whose mask has the level's bit.
 */
#include "taxdetail/LevelLayout.h"

#include "frame/core/RecordSet.h"
#include "taxdetail/CodeTables.h"

namespace taxdetail {

namespace {

bool has(LevelMask levels, Level level)
{
    // For a mask of kDefault | kProduct, 1 | 4 = 5: Produto tests 4 and passes, NCM tests 2 and
    // fails.
    return (levels & (1u << int(level))) != 0;
}

}  // namespace

void declareLevelFields(frame::RecordSet &set, std::span<const LevelField> fields, Level level,
                        std::span<const FieldMask> masks)
{
    for (const LevelField &row : fields) {
        if (has(row.levels, level))
            frame::declareFields(set, std::span(&row.field, 1));
    }
    // Masks come after the fields they look up and are not filtered by level, so each must name a
    // field this level declares.
    for (const FieldMask &mask : masks)
        set.fieldByName(mask.field)->setEditMask(QString::fromUtf16(mask.mask));
}

QList<frame::GridColumn> levelColumns(std::span<const LevelColumn> columns, Level level,
                                      const frame::Messages &catalogue)
{
    QList<frame::GridColumn> result;
    for (const LevelColumn &row : columns) {
        if (!has(row.levels, level))
            continue;
        frame::GridColumn column;
        column.fieldName = QString::fromUtf16(row.field);
        column.width = row.widths[size_t(level)];
        column.readOnly = (row.flags & kReadOnly) != 0;
        // Looks the list up by the column's field name, which must be set first.
        if (row.flags & kPickList)
            column.pickList = pickListOf(column.fieldName, catalogue);
        if (row.flags & kEllipsis)
            column.buttonStyle = frame::GridColumn::ButtonStyle::Ellipsis;
        result << column;
    }
    return result;
}

}  // namespace taxdetail
