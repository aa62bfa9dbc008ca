#include "verification/TfrmErroRegraFiscal.h"

#include "rules/Cli_vtr80900.h"
#include "rules/TfrmParamFiscCent.h"

#include "frame/core/DataSource.h"
#include "frame/core/Dispatch.h"
#include "frame/widgets/DbGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

frame::GridColumn column(const char *field)
{
    frame::GridColumn c;
    c.fieldName = QString::fromLatin1(field);
    c.readOnly = true;
    return c;
}

}  // namespace

TfrmErroRegraFiscal::TfrmErroRegraFiscal(QWidget *parent)
    : frame::TfrmRotiGeral(QStringLiteral("frmErroRegraFiscal"), parent)
{
    setCaption(QStringLiteral("Erro"));
    setScreenCode(QStringLiteral("VTR80910"));
    msgPadrao = frame::Messages(QStringLiteral(":/messages/VTR80910.msg"));
    buildContent();
    const TfrmParamFiscCent *main = Cli_vtr80900::unit().frmParamFiscCent;
    setErrorList(main ? main->cdsConsultaErroRegraFiscal : nullptr);
}

void TfrmErroRegraFiscal::buildContent()
{
    // The message, the list and one button replace the base dialog's box and panel.
    grbDados->hide();
    panBotoes->hide();

    auto *top = new QHBoxLayout;
    imgErro = new QLabel(this);
    imgErro->setObjectName(QStringLiteral("imgErro"));
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    imgErro->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(side, side));
    lblErro = new QLabel(this);
    lblErro->setObjectName(QStringLiteral("lblErro"));
    lblErro->setWordWrap(true);
    top->addWidget(imgErro);
    top->addWidget(lblErro, 1);

    dtsErro = new frame::DataSource(QStringLiteral("dtsErro"), this);
    dbgErro = new frame::DbGrid(QStringLiteral("dbgErro"), this);
    dbgErro->setDataSource(dtsErro);
    dbgErro->setColumns({column("DSERRO"), column("CDIMPOSTO"), column("CDIMPOSTONFE"),
                         column("CDSITUTRIB"), column("CDFISCAL"), column("VRALIQUOTA"),
                         column("IDCADPADRAO")});
    dbgErro->setGridReadOnly(true);
    dbgErro->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblCodTela());
    bottom->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this,
            frame::guard(QStringLiteral("btnOKClick"), [this] { btnOKClick(); }));
    bottom->addWidget(btnOK);

    mainLayout->insertLayout(0, top);
    mainLayout->insertWidget(1, dbgErro, 1);
    mainLayout->addLayout(bottom);
    resize(720, 320);
}

void TfrmErroRegraFiscal::setErrorText(const QString &text)
{
    lblErro->setText(text);
}

void TfrmErroRegraFiscal::setErrorList(frame::RecordSet *errors)
{
    dtsErro->setDataSet(errors);
}

void TfrmErroRegraFiscal::btnOKClick()
{
    setModalResult(QDialog::Accepted);
    update();
}
