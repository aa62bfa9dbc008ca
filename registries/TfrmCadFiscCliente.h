/*
 * Builds on the grid base form, adding only its own set-up and closing.
 */
#pragma once

#include "frame/widgets/TfrmPadraoGrid.h"

// "Dados Fiscais do Cliente" (VTR80906).
class TfrmCadFiscCliente final : public frame::TfrmPadraoGrid
{
    Q_OBJECT
public:
    explicit TfrmCadFiscCliente(QWidget *parent = nullptr);

protected:
    void FormClose(frame::CloseAction &action) override;
};
