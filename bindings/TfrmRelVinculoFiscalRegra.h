/*
 * Declares the report screen, which overrides closing to keep its launching unit's state in step.
 */
#pragma once

#include "frame/widgets/TfrmDadosGerRel.h"

// "Vínculo Fiscal da Regra" (VTR80911).
class TfrmRelVinculoFiscalRegra final : public frame::TfrmDadosGerRel
{
    Q_OBJECT
public:
    explicit TfrmRelVinculoFiscalRegra(QWidget *parent = nullptr);

protected:
    void FormClose(frame::CloseAction &action) override;
};
