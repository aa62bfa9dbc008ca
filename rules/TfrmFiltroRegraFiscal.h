#pragma once

#include "frame/widgets/MaskEdit.h"
#include "frame/widgets/TfrmFiltroPadrao.h"

class QLineEdit;

namespace frame {
class BtnPesquisa;
class Query;
}  // namespace frame

// "Filtro Regra Fiscal" (VTR80907): chooses the rules the main screen lists and loads the
// shared tables it needs. The unit keeps the instance, so typed values survive a close.
class TfrmFiltroRegraFiscal final : public frame::TfrmFiltroPadrao
{
    Q_OBJECT
public:
    explicit TfrmFiltroRegraFiscal(QWidget *parent = nullptr);

    frame::MaskEdit *edtCdImposto = nullptr;
    QLineEdit *edtNmImposto = nullptr;
    frame::BtnPesquisa *btpImposto = nullptr;
    frame::Query *qryImposto = nullptr;
    frame::Query *qryValidImposto = nullptr;

    // The tax typed: empty passes (all rules); a known code shows its name; an unknown one
    // aborts with the focus on the code.
    void vd_imposto();

public Q_SLOTS:
    // Loads the main screen; other screens run it on the kept instance to reload.
    void sbtConfirmaClick() override;

protected:
    void FormClose(frame::CloseAction &action) override;

private:
    void buildInputs();
    void loadMainScreen();
};
