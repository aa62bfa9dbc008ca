/*
 * Declares the rule verification dialog, whose close handler has it freed instead of hidden.
 */
#pragma once

#include "frame/widgets/TfrmRotiGeral.h"

// "Verifica Regra Fiscal" (VTR80902).
class TfrmVerificaRegraFiscal final : public frame::TfrmRotiGeral
{
    Q_OBJECT
public:
    explicit TfrmVerificaRegraFiscal(QWidget *parent = nullptr);

protected:
    void FormClose(frame::CloseAction &action) override;
};
