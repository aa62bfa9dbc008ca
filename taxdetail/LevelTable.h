#pragma once

#include "frame/core/FieldTable.h"

#include <QLatin1StringView>
#include <QStringView>

#include <span>

namespace frame {
class RecordSet;
}

namespace taxdetail {

// What the three-level descriptors (tax details and CFOPs) share: one field table whose
// rows say which levels have them, and finding a level by the name of its grid.
struct LevelField
{
    frame::FieldRow field;
    unsigned levels;  // bit (1 << level) for each level that has the field
};

// Declares on `set`, in table order, the fields that `level` has.
void declareLevelFields(frame::RecordSet &set, std::span<const LevelField> rows, int level);

template <typename LevelDescriptor>
const LevelDescriptor *findByGrid(std::span<const LevelDescriptor> levels, QStringView gridName)
{
    for (const LevelDescriptor &desc : levels) {
        if (gridName == QLatin1StringView(desc.grid))
            return &desc;
    }
    return nullptr;
}

}  // namespace taxdetail
