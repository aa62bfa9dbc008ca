#pragma once

// Unit Cli_vtr80912: the automatic rule copy screen (a new instance on every launch).
// It keeps no unit-level values.
namespace Cli_vtr80912 {

void initialization();
void finalization();

void CriaCadAuto();

}  // namespace Cli_vtr80912
