/*
 * Gives the rates screen its caption, code and messages, and reports its closing to the unit.
 */
#include "registries/TfrmAliqSimpNac.h"

#include "registries/Cli_vtr80915.h"

TfrmAliqSimpNac::TfrmAliqSimpNac(QWidget *parent)
    : frame::TfrmPadraoSimples(QStringLiteral("frmAliqSimpNac"), parent)
{
    setCaption(QStringLiteral("Alíquota Simples Nacional"));
    setScreenCode(QStringLiteral("VTR80915"));
    msgPadrao = frame::Messages(QStringLiteral(":/messages/VTR80915.msg"));
}

void TfrmAliqSimpNac::FormClose(frame::CloseAction &action)
{
    // The form is about to be freed, so the unit must stop counting it as created.
    Cli_vtr80915::unit().boIdCriado = false;
    action = frame::CloseAction::Free;
}
