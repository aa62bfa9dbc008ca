#pragma once

#include "taxdetail/LevelDesc.h"

#include <span>

namespace cfop {

// The three levels of a rule's CFOP records: default, per NCM and per product, on the
// level machinery the tax details use.
std::span<const taxdetail::LevelDesc> levels();

}  // namespace cfop
