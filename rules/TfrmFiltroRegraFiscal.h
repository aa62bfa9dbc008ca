#pragma once

#include "frame/widgets/TfrmFiltroPadrao.h"

class QLineEdit;

// "Filtro Regra Fiscal" (VTR80907): chooses the rules the main screen lists and loads the
// shared tables it needs. The unit keeps the instance, so typed values survive a close.
class TfrmFiltroRegraFiscal final : public frame::TfrmFiltroPadrao
{
    Q_OBJECT
public:
    explicit TfrmFiltroRegraFiscal(QWidget *parent = nullptr);

    QLineEdit *edtCdImposto = nullptr;
    QLineEdit *edtNmImposto = nullptr;

public Q_SLOTS:
    // Loads the main screen; other screens run it on the kept instance to reload.
    void sbtConfirmaClick() override;

protected:
    void FormClose(frame::CloseAction &action) override;

private:
    void buildInputs();
};
