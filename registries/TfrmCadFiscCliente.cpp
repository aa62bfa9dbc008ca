/*
 * Gives the customer grid its caption, code and message file, and tells the unit when it closes.
 */
#include "registries/TfrmCadFiscCliente.h"

#include "registries/Cli_vtr80906.h"

TfrmCadFiscCliente::TfrmCadFiscCliente(QWidget *parent)
    : frame::TfrmPadraoGrid(QStringLiteral("frmCadFiscCliente"), parent)
{
    setCaption(QStringLiteral("Dados Fiscais do Cliente"));
    setScreenCode(QStringLiteral("VTR80906"));
    msgPadrao = frame::Messages(QStringLiteral(":/messages/VTR80906.msg"));
}

void TfrmCadFiscCliente::FormClose(frame::CloseAction &action)
{
    // Cleared together with freeing, so the flag does not claim a form that is gone.
    Cli_vtr80906::unit().boIdCriado = false;
    action = frame::CloseAction::Free;
}
