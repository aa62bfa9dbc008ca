#pragma once

#include "frame/widgets/GridColumn.h"

#include <QList>

#include <span>

namespace taxdetail {

// One grid column as data: field, width in pixels (0: from the field) and flags.
inline constexpr unsigned kReadOnly = 1;
inline constexpr unsigned kPickList = 2;  // the field's fixed pick list (FiscalPickLists.h)
inline constexpr unsigned kEllipsis = 4;  // a lookup button

struct ColumnRow
{
    const char16_t *field;
    int width;
    unsigned flags;
};

QList<frame::GridColumn> gridColumns(std::span<const ColumnRow> rows);

}  // namespace taxdetail
