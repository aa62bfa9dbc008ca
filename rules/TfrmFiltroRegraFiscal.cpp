#include "rules/TfrmFiltroRegraFiscal.h"

#include "rules/Cli_vtr80900.h"
#include "rules/Cli_vtr80907.h"
#include "rules/TfrmParamFiscCent.h"

#include "frame/core/Lookups.h"
#include "frame/core/NetConnection.h"
#include "frame/core/RecordSet.h"
#include "frame/core/ServerCall.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>

#include <stdexcept>

using frame::ServerCall;
using frame::Value;

TfrmFiltroRegraFiscal::TfrmFiltroRegraFiscal(QWidget *parent)
    : frame::TfrmFiltroPadrao(QStringLiteral("frmFiltroRegraFiscal"), parent)
{
    setCaption(QStringLiteral("Filtro Regra Fiscal"));
    setScreenCode(QStringLiteral("VTR80907"));
    msgPadrao = frame::Messages(QStringLiteral(":/messages/VTR80907.msg"));
    buildInputs();
}

void TfrmFiltroRegraFiscal::buildInputs()
{
    auto *form = new QFormLayout(grbDados);
    auto *row = new QHBoxLayout;
    edtCdImposto = new QLineEdit(grbDados);
    edtCdImposto->setObjectName(QStringLiteral("edtCdImposto"));
    edtCdImposto->setMaxLength(2);
    edtNmImposto = new QLineEdit(grbDados);
    edtNmImposto->setObjectName(QStringLiteral("edtNmImposto"));
    edtNmImposto->setReadOnly(true);
    edtNmImposto->setFocusPolicy(Qt::NoFocus);
    row->addWidget(edtCdImposto);
    row->addWidget(edtNmImposto, 1);
    form->addRow(QStringLiteral("Imposto:"), row);
    // A name shown belongs to the code it was found for.
    connect(edtCdImposto, &QLineEdit::textEdited, edtNmImposto, &QLineEdit::clear);
}

void TfrmFiltroRegraFiscal::sbtConfirmaClick()
{
    TfrmParamFiscCent *main = Cli_vtr80900::unit().frmParamFiscCent;
    if (!main)
        throw std::runtime_error(
            "A tela Parametrização Fiscal Centralizada não está aberta: não há onde carregar "
            "as regras.");
    const frame::BusyScope busy(1);
    frame::NetConnection &net = *main->netParamFiscCent;
    // One indicator for the whole confirmation; a failed load stops the ones after it and
    // keeps the dialog open.
    const int noBusy = ServerCall::noBusy;
    ServerCall::loadInto(net, *main->cdsParametros, QStringLiteral("getParametros"), {}, noBusy);
    ServerCall::loadInto(net, *main->cdsCadastroCFOP, QStringLiteral("getCFOPPadrao"),
                         {Value(QStringLiteral("T"))}, noBusy);
    ServerCall::loadInto(net, *main->cdsRegra, QStringLiteral("GetRegra"),
                         {Value(QStringLiteral("T")), Value(edtCdImposto->text().trimmed())},
                         noBusy);
    ServerCall::loadInto(net, *main->cdsParamCST, QStringLiteral("getParamCST"),
                         {Value(QStringLiteral("T"))}, noBusy);
    if (isVisible())
        setModalResult(1);  // closes it; a modal show answers 1
    else
        close();
}

void TfrmFiltroRegraFiscal::FormClose(frame::CloseAction &action)
{
    Cli_vtr80907::unit().boFiltroCriado = false;
    action = frame::CloseAction::Hide;
}
