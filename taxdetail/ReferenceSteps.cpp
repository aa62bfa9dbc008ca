#include "taxdetail/DetailChecks.h"

// The steps that check a code against its reference: the validators of the fields, the
// level's key and the overlap scan.

namespace taxdetail {

void DetailChecks::runReference(ChainStep step)
{
    (void)step;
}

void DetailChecks::run(const ColumnExit &exit)
{
    (void)exit;
}

void DetailChecks::scanOverlap() {}

}  // namespace taxdetail
