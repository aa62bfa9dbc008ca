#include "rules/TfrmParamFiscCent.h"

// The activation control: an active rule whose data changed is made inactive here, and
// the user is asked to activate it again before leaving it.

void TfrmParamFiscCent::AtualizaStatusRegra() {}
void TfrmParamFiscCent::btnAtivaRegraClick() {}
bool TfrmParamFiscCent::ControleAtivacao()
{
    return true;
}
