#include "verification/TfrmPreviaRegraFiscal.h"

TfrmPreviaRegraFiscal::TfrmPreviaRegraFiscal(QWidget *parent)
    : frame::TfrmPadraoGrid(QStringLiteral("frmPreviaRegraFiscal"), parent)
{
    setCaption(QStringLiteral("Prévia da Regra Fiscal"));
    setScreenCode(QStringLiteral("VTR80903"));
    msgPadrao = frame::Messages(QStringLiteral(":/messages/VTR80903.msg"));
    // No close handler of its own: closing hides it and the unit keeps the instance.
    setDefaultCloseAction(frame::CloseAction::Hide);
}
