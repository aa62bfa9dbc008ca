#pragma once

#include "taxdetail/DetailGridLevels.h"

namespace cfop {

// What the three CFOP grids do on the detail grids' machinery: a toggled flag posts its
// record at once, Space toggles only without Ctrl and Shift, no flag is toggled in pairs, and
// the NCM and product grids lock their key fields and swallow Ctrl+Left.
inline const taxdetail::GridLevelRules &gridRules(taxdetail::Level level)
{
    static constexpr taxdetail::GridLevelRules kRules[] = {
        {.pairedFlag = nullptr,
         .spaceRefusesShift = true,
         .ctrlLeftConsumed = false,
         .keyFieldsLocked = false,
         .rangeColumns = false,
         .messageContext = u"CP",
         .postsToggle = true},
        {.pairedFlag = nullptr,
         .spaceRefusesShift = true,
         .ctrlLeftConsumed = true,
         .keyFieldsLocked = true,
         .rangeColumns = false,
         .messageContext = u"CN",
         .postsToggle = true},
        {.pairedFlag = nullptr,
         .spaceRefusesShift = true,
         .ctrlLeftConsumed = true,
         .keyFieldsLocked = true,
         .rangeColumns = false,
         .messageContext = u"CR",
         .postsToggle = true},
    };
    return kRules[int(level)];
}

}  // namespace cfop
