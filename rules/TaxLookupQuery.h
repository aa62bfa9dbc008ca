#pragma once

class QObject;

namespace frame {
class Query;
}

namespace rules {

// qryPesqImposto: the suite's taxes (IMPOSTO), only the one in P_CDIMPOSTO when that
// parameter has a value, in code order.
frame::Query *createTaxLookup(QObject *parent);

}  // namespace rules
