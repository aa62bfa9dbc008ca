/*
 * Lets the user pick a tax and loads the main screen's rule list for it. The code can be typed or
 * found by the search button, and its name is shown beside it. Confirming checks the code, loads
 * the list and only then closes the dialog; a failure in either step throws and leaves it open.
 */
#include "rules/TfrmFiltroRegraFiscal.h"

#include "rules/Cli_vtr80900.h"
#include "rules/Cli_vtr80907.h"
#include "rules/RuleListController.h"
#include "rules/TfrmParamFiscCent.h"

#include "rules/FiltroImpostoQueries.h"

#include "frame/core/Lookups.h"
#include "frame/core/MensErro.h"
#include "frame/core/Query.h"
#include "frame/core/RecordSet.h"
#include "frame/core/Routines.h"
#include "frame/widgets/BtnPesquisa.h"
#include "frame/widgets/MaskEdit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>

using namespace Qt::StringLiterals;

TfrmFiltroRegraFiscal::TfrmFiltroRegraFiscal(QWidget *parent)
    : frame::TfrmFiltroPadrao(QStringLiteral("frmFiltroRegraFiscal"), parent)
{
    setCaption(QStringLiteral("Filtro Regra Fiscal"));
    setScreenCode(QStringLiteral("VTR80907"));
    // Set before buildInputs, which already takes the search's empty text from it.
    msgPadrao = frame::Messages(QStringLiteral(":/messages/VTR80907.msg"));
    buildInputs();
}

void TfrmFiltroRegraFiscal::buildInputs()
{
    qryImposto = rules::createFilterTaxList(this);
    qryValidImposto = rules::createFilterTaxCheck(this);
    auto *form = new QFormLayout(grbDados);
    auto *row = new QHBoxLayout;
    edtCdImposto = new frame::MaskEdit(u"edtCdImposto"_s, grbDados);
    edtCdImposto->setEditMask(u"99;0; "_s);
    edtCdImposto->setMaxLength(2);
    btpImposto = new frame::BtnPesquisa(u"btpImposto"_s, grbDados);
    btpImposto->setQuery(qryImposto);
    btpImposto->setTitle(u"Imposto"_s);
    btpImposto->setEmptyText(msgPadrao.Msg(u"Imposto_n_cad"_s));
    btpImposto->setToolTip(u"Pesquisar"_s);
    // The code goes in before the name because a changed code clears the name through textChanged.
    // The name box is created further down, but is read only when a search ends.
    btpImposto->OnAfterPesq = [this] {
        const frame::RecordSet &rows = qryImposto->recordSet();
        edtCdImposto->setValue(rows.fieldText(u"CDIMPOSTO"_s));
        edtNmImposto->setText(rows.fieldText(u"NMIMPOSTO"_s));
    };
    edtNmImposto = new QLineEdit(grbDados);
    edtNmImposto->setObjectName(u"edtNmImposto"_s);
    edtNmImposto->setReadOnly(true);
    edtNmImposto->setFocusPolicy(Qt::NoFocus);
    row->addWidget(edtCdImposto);
    row->addWidget(btpImposto);
    row->addWidget(edtNmImposto, 1);
    form->addRow(u"Imposto:"_s, row);
    // A name shown belongs to the code it was found for.
    connect(edtCdImposto, &QLineEdit::textChanged, edtNmImposto, &QLineEdit::clear);
}

void TfrmFiltroRegraFiscal::vd_imposto()
{
    try {
        const QString typed = edtCdImposto->value().trimmed();
        if (typed.isEmpty())
            return;
        // The adjusted code replaces the typed one, which may clear the name; the name is
        // therefore set last, once the query has found it.
        const QString code = frame::Ajusta(typed, 2);
        edtCdImposto->setValue(code);
        // Closed first so that opening it runs the check for the new code.
        qryValidImposto->close();
        qryValidImposto->paramByName(u"P_CDIMPOSTO").setAsString(code);
        qryValidImposto->open();
        if (qryValidImposto->isEmpty())
            frame::MensErro(msgPadrao.Msg(u"IMPOSTO_NCAD"_s), true);
        edtNmImposto->setText(qryValidImposto->recordSet().fieldText(u"NMIMPOSTO"_s));
    } catch (...) {
        // Catches any failure, a database error as well as an unknown code, puts the focus back
        // and passes it on so that the caller stops.
        edtCdImposto->setFocus();
        throw;
    }
}

void TfrmFiltroRegraFiscal::sbtConfirmaClick()
{
    // Runs before the busy indicator starts, and its exception skips both the load and the close.
    vd_imposto();
    {
        const frame::BusyScope busy(1);
        loadMainScreen();
    }
    setModalResult(1);  // a modal show answers 1 and the dialog closes
}

void TfrmFiltroRegraFiscal::loadMainScreen()
{
    // The main screen may be closed while this dialog's instance is kept, so the pointer is tested
    // at each load.
    TfrmParamFiscCent *main = Cli_vtr80900::unit().frmParamFiscCent;
    if (!main)
        frame::MensErro(msgPadrao.Msg(u"Tela_principal_fechada"_s), true);
    // A failed load stops the ones after it and keeps the dialog open.
    main->ruleList().loadFiltered(edtCdImposto->value().trimmed());
}

void TfrmFiltroRegraFiscal::FormClose(frame::CloseAction &action)
{
    // The flag is cleared although hiding keeps the form object alive, so it does not tell whether
    // the instance exists.
    Cli_vtr80907::unit().boFiltroCriado = false;
    action = frame::CloseAction::Hide;
}
