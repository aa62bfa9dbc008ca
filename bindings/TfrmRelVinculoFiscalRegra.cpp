/*
 * Sets up the report form's identity and messages, and on closing clears the launching unit's
 * created flag.
 */
#include "bindings/TfrmRelVinculoFiscalRegra.h"

#include "bindings/Cli_vtr80911.h"

TfrmRelVinculoFiscalRegra::TfrmRelVinculoFiscalRegra(QWidget *parent)
    : frame::TfrmDadosGerRel(QStringLiteral("frmRelVinculoFiscalRegra"), parent)
{
    setCaption(QStringLiteral("Vínculo Fiscal da Regra"));
    setScreenCode(QStringLiteral("VTR80911"));
    msgPadrao = frame::Messages(QStringLiteral(":/messages/VTR80911.msg"));
}

void TfrmRelVinculoFiscalRegra::FormClose(frame::CloseAction &action)
{
    // The flag lives in the unit, not in the form, so it has to be reset before the form is freed.
    Cli_vtr80911::unit().boIdCriado = false;
    action = frame::CloseAction::Free;
}
