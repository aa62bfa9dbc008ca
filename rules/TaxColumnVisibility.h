#pragma once

#include "taxdetail/LevelLayout.h"

namespace frame {
class DbGrid;
class RecordSet;
}  // namespace frame

namespace rules {

// Shows, in the detail grid of `level`, the columns the current tax of `taxes` uses, as
// its usage flags and its NF-e code decide; the legal framework field of the grid's record
// set is shown with its column, for the checks that read it.
void visibilidade_campos(const frame::RecordSet &taxes, frame::DbGrid &grid,
                         taxdetail::Level level);

}  // namespace rules
