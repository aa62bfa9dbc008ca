/*
 * Shows an error text above a read-only list of errors, with one OK button. The constructor builds
 * the widgets with an empty list; the caller then sets the text and may hand over a record set.
 * That set is copied into cdsErro, after which the columns are laid out and the screen is widened
 * to fit them. The same list of field names drives both the copy and the grid, so the two cannot
 * drift apart.
 */
#include "verification/TfrmErroRegraFiscal.h"

#include "frame/core/DataSource.h"
#include "frame/core/Dispatch.h"
#include "frame/core/RecordSet.h"
#include "frame/core/ShownCopy.h"
#include "frame/widgets/DbGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The columns, in the order the screen shows them.
const QStringList &columnFields()
{
    // A field added here is both copied from the caller's set and shown, so it must exist in the
    // sets handed to setErrorList().
    static const QStringList fields{u"DSERRO"_s,     u"CDIMPOSTO"_s, u"CDIMPOSTONFE"_s,
                                    u"CDSITUTRIB"_s, u"CDFISCAL"_s,  u"VRALIQUOTA"_s,
                                    u"IDCADPADRAO"_s};
    return fields;
}

QList<frame::GridColumn> columns()
{
    QList<frame::GridColumn> out;
    for (const QString &field : columnFields()) {
        frame::GridColumn c;
        c.fieldName = field;
        c.readOnly = true;
        out.append(c);
    }
    return out;
}

// The width is a minimum that fitToList() may exceed; the height stays fixed, and longer lists
// scroll.
constexpr int kDefaultWidth = 720;
constexpr int kDefaultHeight = 320;

}  // namespace

TfrmErroRegraFiscal::TfrmErroRegraFiscal(QWidget *parent)
    : frame::TfrmRotiGeral(QStringLiteral("frmErroRegraFiscal"), parent)
{
    setCaption(QStringLiteral("Erro"));
    setScreenCode(QStringLiteral("VTR80910"));
    msgPadrao = frame::Messages(QStringLiteral(":/messages/VTR80910.msg"));
    buildContent();
}

void TfrmErroRegraFiscal::buildContent()
{
    // The message, the list and one button replace the base dialog's box and panel.
    grbDados->hide();
    panBotoes->hide();

    auto *top = new QHBoxLayout;
    imgErro = new QLabel(this);
    imgErro->setObjectName(QStringLiteral("imgErro"));
    // The style's own message box size keeps the icon in line with the platform's other error
    // boxes.
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    imgErro->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(side, side));
    lblErro = new QLabel(this);
    lblErro->setObjectName(QStringLiteral("lblErro"));
    lblErro->setWordWrap(true);
    top->addWidget(imgErro);
    top->addWidget(lblErro, 1);

    // The set, the source and the grid are children of the screen, so they are freed with it and
    // need no destructor here.
    cdsErro = new frame::RecordSet(QStringLiteral("cdsErro"), this);
    dtsErro = new frame::DataSource(QStringLiteral("dtsErro"), this);
    dtsErro->setDataSet(cdsErro);
    dbgErro = new frame::DbGrid(QStringLiteral("dbgErro"), this);
    dbgErro->setDataSource(dtsErro);
    dbgErro->setColumns(columns());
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

    // Positions 0 and 1 put the message and the grid ahead of what the base dialog already placed
    // in the layout, while the button row goes to the end. The stretch of 1 gives spare height to
    // the grid.
    mainLayout->insertLayout(0, top);
    mainLayout->insertWidget(1, dbgErro, 1);
    mainLayout->addLayout(bottom);
    resize(kDefaultWidth, kDefaultHeight);
}

void TfrmErroRegraFiscal::setErrorText(const QString &text)
{
    lblErro->setText(text);
}

void TfrmErroRegraFiscal::setErrorList(const frame::RecordSet &errors)
{
    // The order matters: fitToList() measures contents, so the copied rows and the columns must be
    // in place before it runs.
    frame::copyAsShown(errors, columnFields(), *cdsErro);
    dbgErro->setColumns(columns());
    fitToList();
}

// Every title and text shows whole at the size the screen opens with: the columns fit
// their contents and the screen is as wide as the columns (never narrower than usual).
void TfrmErroRegraFiscal::fitToList()
{
    dbgErro->fitColumnsToContents();
    // isHidden() tells whether the header was hidden explicitly, so it also works before the
    // screen is shown, when isVisible() would still be false. The size hint likewise does not
    // depend on a finished layout.
    int columnsWidth =
        dbgErro->verticalHeader()->isHidden() ? 0 : dbgErro->verticalHeader()->sizeHint().width();
    for (int i = 0; i < dbgErro->model()->columnCount(); ++i) {
        if (!dbgErro->isColumnHidden(i))
            columnsWidth += dbgErro->columnWidth(i);
    }
    // Room for the vertical scroll bar is always reserved, so its appearance does not cover part
    // of the last column.
    const int chrome = 2 * dbgErro->frameWidth() + dbgErro->verticalScrollBar()->sizeHint().width();
    const QMargins margins = mainLayout->contentsMargins();
    const int wanted = columnsWidth + chrome + margins.left() + margins.right();
    // With margins of 9 on each side and 20 for frame and scroll bar, columns of 600 give 638 and
    // the screen stays at 720, while columns of 900 widen it to 938.
    resize(qMax(kDefaultWidth, wanted), kDefaultHeight);
}

void TfrmErroRegraFiscal::btnOKClick()
{
    setModalResult(QDialog::Accepted);
    update();
}
