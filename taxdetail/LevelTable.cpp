/*
 * Declares the shared table's rows whose mask has the level's bit, so level 2 tests the value 4.
 */
#include "taxdetail/LevelTable.h"

namespace taxdetail {

void declareLevelFields(frame::RecordSet &set, std::span<const LevelField> rows, int level)
{
    const unsigned bit = 1u << level;
    for (const LevelField &row : rows) {
        if (row.levels & bit)
            frame::declareFields(set, std::span(&row.field, 1));
    }
}

}  // namespace taxdetail
