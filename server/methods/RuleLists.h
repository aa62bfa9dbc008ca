#pragma once

#include "server/methods/ReadColumns.h"

namespace server {

// The two lists hanging off a rule that are read and saved with the same fields: its fiscal
// groups (the group's description joined for display) and its free messages.
const TableRead &ruleGroupsRead();
const TableRead &ruleMessagesRead();

}  // namespace server
