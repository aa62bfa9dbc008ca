#pragma once

#include "frame/widgets/TfrmPadraoGrid.h"

namespace frame {
class NetConnection;
class RecordSet;
}  // namespace frame

// "Parametrização Fiscal Centralizada" (VTR80900): the rule list and the single
// connection to the application server that every screen of the package uses.
class TfrmParamFiscCent final : public frame::TfrmPadraoGrid
{
    Q_OBJECT
public:
    explicit TfrmParamFiscCent(QWidget *parent = nullptr);
    ~TfrmParamFiscCent() override;

    frame::NetConnection *netParamFiscCent = nullptr;

    frame::RecordSet *cdsRegra = nullptr;  // the rule list of dbgPadrao
    frame::RecordSet *cdsParametros = nullptr;
    frame::RecordSet *cdsCadastroCFOP = nullptr;
    frame::RecordSet *cdsParamCST = nullptr;

    // Whether the first activation (which opens the rule filter) is still to come.
    bool firstActivationPending() const { return m_firstActivation; }

protected:
    void FormCreate() override;
    void FormActivate() override;
    void FormClose(frame::CloseAction &action) override;

private:
    void declareRuleList();
    void declareRuleGrid();

    bool m_firstActivation = false;
    bool m_inFirstActivation = false;
};
