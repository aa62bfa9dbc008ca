/*
 * Sets up the rule verification screen and, on closing, tells its launch unit that the instance is
 * gone.
 */
#include "verification/TfrmVerificaRegraFiscal.h"

#include "verification/Cli_vtr80902.h"

TfrmVerificaRegraFiscal::TfrmVerificaRegraFiscal(QWidget *parent)
    : frame::TfrmRotiGeral(QStringLiteral("frmVerificaRegraFiscal"), parent)
{
    setCaption(QStringLiteral("Verifica Regra Fiscal"));
    setScreenCode(QStringLiteral("VTR80902"));
    msgPadrao = frame::Messages(QStringLiteral(":/messages/VTR80902.msg"));
}

void TfrmVerificaRegraFiscal::FormClose(frame::CloseAction &action)
{
    // The close frees the form, so the flag must drop too for the next launch to create a new one.
    Cli_vtr80902::unit().boIdCriado = false;
    action = frame::CloseAction::Free;
}
