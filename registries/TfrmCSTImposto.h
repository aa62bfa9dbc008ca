#pragma once

#include "frame/widgets/TfrmPadraoGrid.h"

// "Dados Fiscais do CST por Imposto" (VTR80909).
class TfrmCSTImposto final : public frame::TfrmPadraoGrid
{
    Q_OBJECT
public:
    explicit TfrmCSTImposto(QWidget *parent = nullptr);

protected:
    void FormClose(frame::CloseAction &action) override;
};
