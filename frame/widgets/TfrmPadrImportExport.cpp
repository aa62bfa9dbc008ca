/*
 * Adds a progress row, a close button and an action button to the dialog base; the work itself
 * belongs to the screen's override of the click handler.
 */
#include "frame/widgets/TfrmPadrImportExport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace frame {

TfrmPadrImportExport::TfrmPadrImportExport(const QString &name, QWidget *parent)
    : DialogForm(name, parent)
{
    panProgresso = new QWidget(this);
    panProgresso->setObjectName(u"panProgresso"_s);
    auto *layout = new QHBoxLayout(panProgresso);
    layout->setContentsMargins(0, 0, 0, 0);
    lblProgresso = new QLabel(panProgresso);
    lblProgresso->setObjectName(u"lblProgresso"_s);
    pgbProgresso = new QProgressBar(panProgresso);
    pgbProgresso->setObjectName(u"pgbProgresso"_s);
    layout->addWidget(lblProgresso);
    layout->addWidget(pgbProgresso, 1);
    panProgresso->hide();
    // Using the button panel's own index puts the progress row directly before it, so the panel
    // must already be in mainLayout.
    mainLayout->insertWidget(mainLayout->indexOf(panBotoes), panProgresso);

    sbtFechar = addCloseButton(u"sbtFechar"_s, u"Fechar"_s);
    sbtImportExport = addButton(u"sbtImportExport"_s, u"Executar"_s, u"Executar"_s,
                                [this] { sbtImportExportClick(); });
}

void TfrmPadrImportExport::setActionHint(const QString &hint)
{
    // Text and hint are set on the button's default action, which the tool button mirrors.
    sbtImportExport->defaultAction()->setText(hint);
    sbtImportExport->defaultAction()->setToolTip(hint);
}

}  // namespace frame
