/*
 * Takes its behaviour from the grid base form, apart from set-up and closing.
 */
#pragma once

#include "frame/widgets/TfrmPadraoGrid.h"

// "Dados Fiscais do Imposto" (VTR80908).
class TfrmDadosFiscImposto final : public frame::TfrmPadraoGrid
{
    Q_OBJECT
public:
    explicit TfrmDadosFiscImposto(QWidget *parent = nullptr);

protected:
    void FormClose(frame::CloseAction &action) override;
};
