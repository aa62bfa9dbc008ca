#pragma once

// Unit Cli_vtr80910: the activation error list (a new instance on every launch).
// It keeps no unit-level values.
namespace Cli_vtr80910 {

void initialization();
void finalization();

void CriaErroRegraFiscal();

}  // namespace Cli_vtr80910
