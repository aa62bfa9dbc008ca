#pragma once

#include <QString>

namespace frame {
class RecordSet;
}

namespace rules {

// A field of the rule current in the rule list (cdsRegra) as text, or "" while the list is
// closed or empty: the lists that belong to a rule read it so.
QString currentRuleText(const frame::RecordSet &rules, const char16_t *field = u"CDREGRAFISC");

}  // namespace rules
