#pragma once

#include "frame/widgets/TfrmPadraoGrid.h"

// "Prévia da Regra Fiscal" (VTR80903).
class TfrmPreviaRegraFiscal final : public frame::TfrmPadraoGrid
{
    Q_OBJECT
public:
    explicit TfrmPreviaRegraFiscal(QWidget *parent = nullptr);
};
