#pragma once

#include "frame/widgets/TfrmPadraoGrid.h"

#include <QDateTime>

class QDateEdit;
class QLineEdit;

// "Vínculo Fiscal da Regra" (VTR80901).
class TfrmVinculoFiscalRegra final : public frame::TfrmPadraoGrid
{
    Q_OBJECT
public:
    explicit TfrmVinculoFiscalRegra(QWidget *parent = nullptr);

    // Fills the rule boxes and keeps the rule's code and initial validity for the screen.
    void setRule(const QString &ruleCode, const QString &ruleName, const QDateTime &validFrom);
    QString ruleCode() const { return m_cdRegraFisc; }
    QDateTime validFrom() const { return m_dtIniValid; }

    QLineEdit *edtRegra = nullptr;
    QLineEdit *edtNmRegra = nullptr;
    QDateEdit *depDTIniValid = nullptr;

protected:
    void FormClose(frame::CloseAction &action) override;

private:
    void buildRuleBoxes();

    QString m_cdRegraFisc;
    QDateTime m_dtIniValid;
};
