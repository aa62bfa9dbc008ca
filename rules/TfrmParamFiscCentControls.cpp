#include "rules/TfrmParamFiscCent.h"

// Button control and page control: what the user may do with the list in focus, and
// which pages stay reachable while a list is being edited.

void TfrmParamFiscCent::Controle_Botoes() {}
void TfrmParamFiscCent::Controle_Pagina() {}
