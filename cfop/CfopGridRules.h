#pragma once

#include "taxdetail/DetailGridLevels.h"

namespace cfop {

// What the three CFOP grids do on the detail grids' machinery: a toggled flag posts its
// record at once, Space toggles only without Ctrl and Shift, no flag is toggled in pairs, and
// the scoped grids (NCM and product) lock their key fields and swallow Ctrl+Left.
constexpr taxdetail::GridLevelRules cfopGridRules(bool scoped, const char16_t *messageContext)
{
    return {.pairedFlag = nullptr,
            .spaceRefusesShift = true,
            .ctrlLeftConsumed = scoped,
            .keyFieldsLocked = scoped,
            .rangeColumns = false,
            .messageContext = messageContext,
            .postsToggle = true};
}

inline const taxdetail::GridLevelRules &gridRules(taxdetail::Level level)
{
    static constexpr taxdetail::GridLevelRules kRules[] = {
        cfopGridRules(false, u"CP"), cfopGridRules(true, u"CN"), cfopGridRules(true, u"CR")};
    return kRules[int(level)];
}

}  // namespace cfop
