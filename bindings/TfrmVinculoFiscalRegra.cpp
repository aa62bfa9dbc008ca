/*
 * Builds a grid screen with a row of rule boxes on top. The constructor creates the boxes,
 * setRule() then fills them and keeps the values as given, and FormClose() clears the created flag
 * in the launching unit.
 */
#include "bindings/TfrmVinculoFiscalRegra.h"

#include "bindings/Cli_vtr80901.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmVinculoFiscalRegra::TfrmVinculoFiscalRegra(QWidget *parent)
    : frame::TfrmPadraoGrid(QStringLiteral("frmVinculoFiscalRegra"), parent)
{
    setCaption(QStringLiteral("Vínculo Fiscal da Regra"));
    setScreenCode(QStringLiteral("VTR80901"));
    msgPadrao = frame::Messages(QStringLiteral(":/messages/VTR80901.msg"));
    buildRuleBoxes();
}

void TfrmVinculoFiscalRegra::buildRuleBoxes()
{
    // The box belongs to the form and the widgets to the box, so Qt deletes them with the form.
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    edtRegra = new QLineEdit(box);
    edtRegra->setObjectName(QStringLiteral("edtRegra"));
    edtRegra->setReadOnly(true);
    edtRegra->setMaxLength(10);
    edtNmRegra = new QLineEdit(box);
    edtNmRegra->setObjectName(QStringLiteral("edtNmRegra"));
    edtNmRegra->setReadOnly(true);
    depDTIniValid = new QDateEdit(box);
    depDTIniValid->setObjectName(QStringLiteral("depDTIniValid"));
    depDTIniValid->setCalendarPopup(true);
    depDTIniValid->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    row->addWidget(new QLabel(QStringLiteral("Regra:"), box));
    row->addWidget(edtRegra);
    row->addWidget(edtNmRegra, 1);
    row->addWidget(new QLabel(QStringLiteral("Validade inicial:"), box));
    row->addWidget(depDTIniValid);
    // Index 0 puts the row above what the base class has already laid out.
    pageLayout->insertWidget(0, box);
}

void TfrmVinculoFiscalRegra::setRule(const QString &ruleCode, const QString &ruleName,
                                     const QDateTime &validFrom)
{
    // The box holds 10 characters, so a longer code is cut on display while m_cdRegraFisc keeps it
    // whole.
    edtRegra->setText(ruleCode);
    edtNmRegra->setText(ruleName);
    // Only the date is shown: 2026-01-31 14:30 appears as 31/01/2026, while m_dtIniValid keeps the
    // time.
    depDTIniValid->setDate(validFrom.date());
    m_cdRegraFisc = ruleCode;
    m_dtIniValid = validFrom;
}

void TfrmVinculoFiscalRegra::FormClose(frame::CloseAction &action)
{
    Cli_vtr80901::unit().boIdCriado = false;
    action = frame::CloseAction::Free;
}
