#pragma once

#include "taxdetail/LevelDesc.h"

#include <span>

namespace taxdetail {

// The three levels of a tax's detail records: default, per NCM and per product. They
// share one layout of fields and one column table and differ in what the descriptors say.
std::span<const LevelDesc> levels();

}  // namespace taxdetail
