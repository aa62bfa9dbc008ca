#pragma once

#include "frame/widgets/TfrmPadraoGrid.h"

// "Mensagem da Regra Fiscal" (VTR80914).
class TfrmMsgRegraFisc final : public frame::TfrmPadraoGrid
{
    Q_OBJECT
public:
    explicit TfrmMsgRegraFisc(QWidget *parent = nullptr);

protected:
    void FormClose(frame::CloseAction &action) override;
};
