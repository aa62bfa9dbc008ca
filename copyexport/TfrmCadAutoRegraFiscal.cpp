/*
 * Gives the inherited import and export form its object name, caption, screen code and message
 * catalogue, and adds no behaviour of its own.
 */
#include "copyexport/TfrmCadAutoRegraFiscal.h"

TfrmCadAutoRegraFiscal::TfrmCadAutoRegraFiscal(QWidget *parent)
    : frame::TfrmPadrImportExport(QStringLiteral("frmCadAutoRegraFiscal"), parent)
{
    setCaption(QStringLiteral("Cadastramento Automático de Regra Fiscal"));
    setScreenCode(QStringLiteral("VTR80912"));
    msgPadrao = frame::Messages(QStringLiteral(":/messages/VTR80912.msg"));
}
