/*
 * Turns off both differential flags on the current row when its scope reads exactly "E"; the
 * changed row is left unposted.
 */
#include "taxdetail/RateDifferential.h"

#include "frame/core/Field.h"
#include "frame/core/RecordSet.h"

namespace taxdetail {

bool clearsRateDifferentialWithinState(frame::RecordSet &records, QStringView scopeField)
{
    if (records.fieldByName(scopeField)->asString() != u"E")
        return false;
    const QStringView flags[] = {u"IDDIFEALIQ", u"IDDIFALIQCUSPR"};
    const auto ticked = [&](QStringView flag) {
        return records.fieldByName(flag)->asString() == u"S";
    };
    if (!ticked(flags[0]) && !ticked(flags[1]))
        return false;
    // Both are written even if one alone was ticked: "S" and "N" become "N" and "N".
    for (const QStringView flag : flags)
        records.fieldByName(flag)->setValue(QStringLiteral("N"));
    return true;
}

}  // namespace taxdetail
