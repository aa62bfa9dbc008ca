/*
 * Gives the CST per tax grid its identity and messages, and clears its unit's flag on closing.
 */
#include "registries/TfrmCSTImposto.h"

#include "registries/Cli_vtr80909.h"

TfrmCSTImposto::TfrmCSTImposto(QWidget *parent)
    : frame::TfrmPadraoGrid(QStringLiteral("frmCSTImposto"), parent)
{
    setCaption(QStringLiteral("Dados Fiscais do CST por Imposto"));
    setScreenCode(QStringLiteral("VTR80909"));
    msgPadrao = frame::Messages(QStringLiteral(":/messages/VTR80909.msg"));
}

void TfrmCSTImposto::FormClose(frame::CloseAction &action)
{
    // Left true, the flag would outlive the form that is freed next.
    Cli_vtr80909::unit().boIdCriado = false;
    action = frame::CloseAction::Free;
}
