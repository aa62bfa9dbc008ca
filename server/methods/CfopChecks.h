#pragma once

#include "server/delta/DeltaResolver.h"

namespace server {

struct MethodContext;
struct CfopLevel;

// What the server checks again, for any caller, before a CFOP record of a rule is kept: what
// the screen checks before a post. The texts are those the screen shows for the same
// refusals. Each throws RuleError.

// The rule, the level's NCM or product, the CFOP and the document model are registered; the
// state scope is one of "E", "I", "T"; the rate differential is for interstate operations
// only. The rule stays locked for the request (RuleLock.h).
void checkCfopRecord(MethodContext &ctx, const CfopLevel &level, const RowValues &row);

// A record that is new to its list (inserted, or moved to another scope) leaves no other
// record of the list with the same state scope, and "T" shares its list with no other one.
// `before` is the record's stored version (empty for an insert).
void checkCfopScopeFree(MethodContext &ctx, const CfopLevel &level, const RowValues &before,
                        const RowValues &after);

}  // namespace server
