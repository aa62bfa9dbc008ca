#include "rules/TfrmParamFiscCent.h"

// Editing a rule: its code, checks before post and delete, the grid's cells and keys.

void TfrmParamFiscCent::wireRuleEditing() {}
void TfrmParamFiscCent::vd_Regra(bool) {}
void TfrmParamFiscCent::vd_nmRegra() {}
void TfrmParamFiscCent::vd_AgrupImpostos(bool) {}
void TfrmParamFiscCent::vd_Validade(bool) {}
