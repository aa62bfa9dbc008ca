/*
 * Gives the tax data grid its caption, code and message file, and marks it as gone on closing.
 */
#include "registries/TfrmDadosFiscImposto.h"

#include "registries/Cli_vtr80908.h"

TfrmDadosFiscImposto::TfrmDadosFiscImposto(QWidget *parent)
    : frame::TfrmPadraoGrid(QStringLiteral("frmDadosFiscImposto"), parent)
{
    setCaption(QStringLiteral("Dados Fiscais do Imposto"));
    setScreenCode(QStringLiteral("VTR80908"));
    msgPadrao = frame::Messages(QStringLiteral(":/messages/VTR80908.msg"));
}

void TfrmDadosFiscImposto::FormClose(frame::CloseAction &action)
{
    // Closing frees the form, so a flag still true would describe nothing.
    Cli_vtr80908::unit().boIdCriado = false;
    action = frame::CloseAction::Free;
}
