#pragma once

class QObject;

namespace frame {
class Query;
}

namespace rules {

// The rule filter's tax lookups on the suite's database: qryImposto lists every tax,
// qryValidImposto finds the one in P_CDIMPOSTO.
frame::Query *createFilterTaxList(QObject *parent);
frame::Query *createFilterTaxCheck(QObject *parent);

}  // namespace rules
