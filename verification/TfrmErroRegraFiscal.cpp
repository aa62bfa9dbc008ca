#include "verification/TfrmErroRegraFiscal.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TfrmErroRegraFiscal::TfrmErroRegraFiscal(QWidget *parent)
    : frame::TfrmRotiGeral(QStringLiteral("frmErroRegraFiscal"), parent)
{
    setCaption(QStringLiteral("Erro"));
    setScreenCode(QStringLiteral("VTR80910"));
    msgPadrao = frame::Messages(QStringLiteral(":/messages/VTR80910.msg"));
    buildErrorLabel();
}

void TfrmErroRegraFiscal::buildErrorLabel()
{
    auto *layout = new QVBoxLayout(grbDados);
    lblErro = new QLabel(grbDados);
    lblErro->setObjectName(QStringLiteral("lblErro"));
    lblErro->setWordWrap(true);
    layout->addWidget(lblErro);
}

void TfrmErroRegraFiscal::setErrorText(const QString &text)
{
    lblErro->setText(text);
}
