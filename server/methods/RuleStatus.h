#pragma once

#include <QString>

namespace server {

struct MethodContext;

// A change to an active rule's data makes it inactive, in the same transaction: the rule
// must pass the check again before it applies. The screens mirror this locally without
// sending it, so the stored flag has to follow here. Audited like any other change.
void deactivateChangedRule(MethodContext &ctx, const QString &ruleCode);

}  // namespace server
