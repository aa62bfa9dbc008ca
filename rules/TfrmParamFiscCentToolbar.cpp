#include "rules/TfrmParamFiscCent.h"

// The standard actions, dispatched to the rule list or to the visible page's list.

void TfrmParamFiscCent::wireToolbar() {}
void TfrmParamFiscCent::sbtIncluirClick()
{
    TfrmPadraoGrid::sbtIncluirClick();
}
void TfrmParamFiscCent::sbtAlterarClick()
{
    TfrmPadraoGrid::sbtAlterarClick();
}
void TfrmParamFiscCent::sbtExcluirClick()
{
    TfrmPadraoGrid::sbtExcluirClick();
}
void TfrmParamFiscCent::sbtProcurarClick()
{
    TfrmPadraoGrid::sbtProcurarClick();
}
void TfrmParamFiscCent::sbtCancelarClick()
{
    TfrmPadraoGrid::sbtCancelarClick();
}
void TfrmParamFiscCent::sbtConfirmarClick()
{
    TfrmPadraoGrid::sbtConfirmarClick();
}
void TfrmParamFiscCent::sbtVerificarClick() {}
