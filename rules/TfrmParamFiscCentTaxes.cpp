#include "rules/TfrmParamFiscCent.h"

// The taxes of the current rule.

void TfrmParamFiscCent::wireTaxes() {}
void TfrmParamFiscCent::loadTaxList() {}
void TfrmParamFiscCent::vd_Imposto(bool) {}
