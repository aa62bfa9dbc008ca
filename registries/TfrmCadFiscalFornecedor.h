/*
 * Leaves the grid work to the base form and adds only set-up and closing.
 */
#pragma once

#include "frame/widgets/TfrmPadraoGrid.h"

// "Dados Fiscais do Fornecedor" (VTR80905).
class TfrmCadFiscalFornecedor final : public frame::TfrmPadraoGrid
{
    Q_OBJECT
public:
    explicit TfrmCadFiscalFornecedor(QWidget *parent = nullptr);

protected:
    void FormClose(frame::CloseAction &action) override;
};
