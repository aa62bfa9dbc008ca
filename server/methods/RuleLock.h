#pragma once

#include <QString>

namespace server {

struct MethodContext;

// Throws RuleError unless the rule is given and stored. On PostgreSQL the rule's row stays
// locked until the request ends, so that two saves of one rule's lists take turns and each
// one's duplicate check sees the other's records.
void requireLockedRule(MethodContext &ctx, const QString &rule);

}  // namespace server
