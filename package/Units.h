#pragma once

#include <array>

namespace package {

// The package's units in load order, each with its initialisation and finalisation.
struct UnitEntry
{
    const char *name;
    void (*initialization)();
    void (*finalization)();
};

inline constexpr int kUnitCount = 15;
const std::array<UnitEntry, kUnitCount> &units();

void initializeUnits();  // in unit order
void finalizeUnits();    // in reverse order

}  // namespace package
