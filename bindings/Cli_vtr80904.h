#pragma once

// Unit Cli_vtr80904: the automatic binding screen (a new instance on every launch).
// It keeps no unit-level values.
namespace Cli_vtr80904 {

void initialization();
void finalization();

void CriaCadAutomaticoVinculo();

}  // namespace Cli_vtr80904
