/*
 * Holds the single ordered table of units and walks it forwards to initialise and backwards to
 * finalise, so a unit is finalised before those set up ahead of it. An exception from one unit
 * ends the walk, and the units after it are not reached.
 */
#include "package/Units.h"

#include "bindings/Cli_vtr80901.h"
#include "bindings/Cli_vtr80904.h"
#include "bindings/Cli_vtr80911.h"
#include "copyexport/Cli_vtr80912.h"
#include "copyexport/Cli_vtr80914.h"
#include "registries/Cli_vtr80905.h"
#include "registries/Cli_vtr80906.h"
#include "registries/Cli_vtr80908.h"
#include "registries/Cli_vtr80909.h"
#include "registries/Cli_vtr80915.h"
#include "rules/Cli_vtr80900.h"
#include "rules/Cli_vtr80907.h"
#include "verification/Cli_vtr80902.h"
#include "verification/Cli_vtr80903.h"
#include "verification/Cli_vtr80910.h"

#include <ranges>

namespace package {

// FISCAL_UNIT(80907) yields the name "Cli_vtr80907" with the two functions of that namespace, so
// name and functions cannot disagree.
#define FISCAL_UNIT(code)                                                             \
    UnitEntry                                                                         \
    {                                                                                 \
        "Cli_vtr" #code, &Cli_vtr##code::initialization, &Cli_vtr##code::finalization \
    }

const std::array<UnitEntry, kUnitCount> &units()
{
    // Position here is the load order. Keep the entries equal to kUnitCount: one too many does not
    // compile, one too few leaves null function pointers for the loops to call.
    static const std::array<UnitEntry, kUnitCount> list{
        FISCAL_UNIT(80900), FISCAL_UNIT(80901), FISCAL_UNIT(80902), FISCAL_UNIT(80903),
        FISCAL_UNIT(80904), FISCAL_UNIT(80905), FISCAL_UNIT(80906), FISCAL_UNIT(80907),
        FISCAL_UNIT(80908), FISCAL_UNIT(80909), FISCAL_UNIT(80910), FISCAL_UNIT(80911),
        FISCAL_UNIT(80912), FISCAL_UNIT(80914), FISCAL_UNIT(80915),
    };
    return list;
}

#undef FISCAL_UNIT

void initializeUnits()
{
    for (const UnitEntry &unit : units())
        unit.initialization();
}

void finalizeUnits()
{
    for (const UnitEntry &unit : std::views::reverse(units()))
        unit.finalization();
}

}  // namespace package
