#pragma once

#include <QStringList>
#include <QStringView>

namespace taxdetail {

// The fixed pick list the grids offer for a coded field of the tax detail and CFOP
// records (empty for a field without one). An entry equals the code's catalogue text
// except where the list words it more fully (exemption reason 3, the PMC comparisons).
QStringList pickListOf(QStringView fieldName);

}  // namespace taxdetail
