/*
 * Gives the supplier grid its caption, code and message file, and keeps the unit's flag in step on
 * closing.
 */
#include "registries/TfrmCadFiscalFornecedor.h"

#include "registries/Cli_vtr80905.h"

TfrmCadFiscalFornecedor::TfrmCadFiscalFornecedor(QWidget *parent)
    : frame::TfrmPadraoGrid(QStringLiteral("frmCadFiscalFornecedor"), parent)
{
    setCaption(QStringLiteral("Dados Fiscais do Fornecedor"));
    setScreenCode(QStringLiteral("VTR80905"));
    msgPadrao = frame::Messages(QStringLiteral(":/messages/VTR80905.msg"));
}

void TfrmCadFiscalFornecedor::FormClose(frame::CloseAction &action)
{
    // The unit's flag has to fall here, because the form itself is freed.
    Cli_vtr80905::unit().boIdCriado = false;
    action = frame::CloseAction::Free;
}
