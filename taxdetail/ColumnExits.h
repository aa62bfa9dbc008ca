#pragma once

#include "taxdetail/ChainStep.h"

#include <QStringView>

namespace taxdetail {

// What leaving each column of the tax detail grids checks, for the three levels: the checks
// run with an empty value passing (mandatory off). The check of leaving `fieldName` at
// `level`; null when leaving it checks nothing.
const ColumnExit *columnExitOf(QStringView fieldName, Level level);

}  // namespace taxdetail
