#pragma once

#include "taxdetail/LevelLayout.h"

namespace taxdetail {

// What the keyboard and mouse of the three tax detail grids do differently per level.
struct GridLevelRules
{
    // The flag a click on IDCONSDIFALIQ toggles along with it (none: the clicked one alone).
    const char16_t *pairedFlag;
    // Space toggles a flag only without Shift as well as without Ctrl.
    bool spaceRefusesShift;
    // Ctrl+Left is swallowed (the default grid lets it through to the grid).
    bool ctrlLeftConsumed;
    // Key fields take no key but Tab, Enter and the arrows outside an insertion.
    bool keyFieldsLocked;
    // The quantity range columns (VRRANGINI, VRRANGFIM) are in the grid.
    bool rangeColumns;
    // The context code the rule message editor is opened with.
    const char16_t *messageContext;
};

inline const GridLevelRules &gridLevelRules(Level level)
{
    static constexpr GridLevelRules kRules[] = {
        {nullptr, true, false, false, false, u"IP"},
        {u"IDDIFALIQCUSPR", false, true, true, true, u"IN"},
        {u"IDDIFALIQCUSPR", false, true, true, false, u"IR"},
    };
    return kRules[int(level)];
}

}  // namespace taxdetail
