/*
 * Reads a field of the current record only after checking that the list is open and has records.
 */
#include "rules/CurrentRule.h"

#include "frame/core/RecordSet.h"

namespace rules {

QString currentRuleText(const frame::RecordSet &rules, const char16_t *field)
{
    if (!rules.isActive() || rules.isEmpty())
        return QString();
    return rules.fieldByName(QStringView(field))->asString();
}

}  // namespace rules
