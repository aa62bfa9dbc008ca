#pragma once

#include "taxdetail/LevelLayout.h"

namespace taxdetail {

// What the keyboard and mouse of a detail grid do differently per level: the tax detail
// grids' rows are here, the CFOP grids' beside their levels.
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
    // A toggled flag posts its record at once: the before-post checks and the save run, and
    // a refusal leaves the record in editing with the flag changed.
    bool postsToggle = false;
};

// The tax detail grids'.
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
