#include "copyexport/TfrmMsgRegraFisc.h"

#include "copyexport/Cli_vtr80914.h"

TfrmMsgRegraFisc::TfrmMsgRegraFisc(QWidget *parent)
    : frame::TfrmPadraoGrid(QStringLiteral("frmMsgRegraFisc"), parent)
{
    setCaption(QStringLiteral("Mensagem da Regra Fiscal"));
    setScreenCode(QStringLiteral("VTR80914"));
    msgPadrao = frame::Messages(QStringLiteral(":/messages/VTR80914.msg"));
}

void TfrmMsgRegraFisc::FormClose(frame::CloseAction &action)
{
    Cli_vtr80914::unit().boIdCriado = false;
    action = frame::CloseAction::Free;
}
