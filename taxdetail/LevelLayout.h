#pragma once

#include "frame/core/FieldTable.h"
#include "frame/widgets/GridColumn.h"

#include <QList>

#include <array>
#include <span>

namespace frame {
class Messages;
class RecordSet;
}  // namespace frame

namespace taxdetail {

// The three scopes of a rule's detail records, shared by the tax details and the CFOPs:
// default ("Padrão", no key), per NCM and per product.
enum class Level { Padrao, NCM, Produto };

// Which levels have a field or a column: one bit per level.
using LevelMask = unsigned;
inline constexpr LevelMask kDefault = 1u << int(Level::Padrao);
inline constexpr LevelMask kNcm = 1u << int(Level::NCM);
inline constexpr LevelMask kProduct = 1u << int(Level::Produto);
inline constexpr LevelMask kAllLevels = kDefault | kNcm | kProduct;

// One row of the field layout the three levels share, in field order.
struct LevelField
{
    frame::FieldRow field;
    LevelMask levels;
};

// Column flags.
inline constexpr unsigned kReadOnly = 1;
inline constexpr unsigned kPickList = 2;  // the field's code table's pick list (CodeTables.h)
inline constexpr unsigned kEllipsis = 4;  // a lookup button

// One row of the column table the three levels' grids share, in grid order. A column that
// one level places elsewhere has a row for each place.
struct LevelColumn
{
    const char16_t *field;
    LevelMask levels;
    std::array<int, 3> widths = {};  // pixels, by level; 0: from the field
    unsigned flags = 0;
};

struct FieldMask
{
    const char16_t *field;
    const char16_t *mask;
};

// Declares on `set`, in table order, the fields `level` has, then the fixed masks.
void declareLevelFields(frame::RecordSet &set, std::span<const LevelField> fields, Level level,
                        std::span<const FieldMask> masks = {});
// The columns `level` has, in table order, with its widths, pick lists (texts from
// `catalogue`) and buttons.
QList<frame::GridColumn> levelColumns(std::span<const LevelColumn> columns, Level level,
                                      const frame::Messages &catalogue);

}  // namespace taxdetail
