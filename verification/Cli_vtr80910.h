#pragma once

namespace frame {
class RecordSet;
}

// Unit Cli_vtr80910: the activation error list (a new instance on every launch).
// It keeps no unit-level values.
namespace Cli_vtr80910 {

void initialization();
void finalization();

// Shows the rule's inconsistencies as `errors` reads on the screen that checked the rule.
void CriaErroRegraFiscal(const frame::RecordSet &errors);
// With no list at hand: the screen opens with an empty one.
void CriaErroRegraFiscal();

}  // namespace Cli_vtr80910
