#include "rules/TfrmParamFiscCent.h"

// Loading the selected rule's data: the current rule changes, the visible page changes.

void TfrmParamFiscCent::wirePages() {}
void TfrmParamFiscCent::prepareFirstActivation() {}
void TfrmParamFiscCent::cdsRegraAfterScroll() {}
void TfrmParamFiscCent::pgcPadraoChange() {}
void TfrmParamFiscCent::pgcDadosFiscaisChange() {}
void TfrmParamFiscCent::pgcImpostoChange() {}
void TfrmParamFiscCent::pgcCFOPChange() {}
void TfrmParamFiscCent::dtsPadraoStateChange() {}
void TfrmParamFiscCent::dbgPadraoEnter() {}
void TfrmParamFiscCent::dbgPadraoExit() {}
void TfrmParamFiscCent::mnuImpostoClick() {}
void TfrmParamFiscCent::mnuPadraoClick() {}
void TfrmParamFiscCent::mnuImpostoNCMClick() {}
void TfrmParamFiscCent::mnuProdutoClick() {}
void TfrmParamFiscCent::mnuGrupoFiscalClick() {}
void TfrmParamFiscCent::mnuMensagemClick() {}
void TfrmParamFiscCent::mnuPadraoCFOPClick() {}
void TfrmParamFiscCent::mnuNCMCFOPClick() {}
void TfrmParamFiscCent::mnuProdutoCFOPClick() {}
