#include "rules/TfrmParamFiscCent.h"

#include "rules/Cli_vtr80900.h"
#include "rules/Cli_vtr80907.h"
#include "rules/ParamFiscCentControllers.h"

#include "frame/core/Lookups.h"
#include "frame/core/NetConnection.h"

#include <QScopeGuard>

TfrmParamFiscCent::TfrmParamFiscCent(QWidget *parent)
    : frame::TfrmPadraoGrid(QStringLiteral("frmParamFiscCent"), parent),
      netParamFiscCent(new frame::NetConnection(this))
{
    setCaption(QStringLiteral("Parametrização Fiscal Centralizada"));
    setScreenCode(QStringLiteral("VTR80900"));
    msgPadrao = frame::Messages(QStringLiteral(":/messages/VTR80900.msg"));
    // A child window of the host: its close releases it (the launcher then creates anew).
    setDefaultCloseAction(frame::CloseAction::Free);
    setEscapeCloses(false);
    netParamFiscCent->setObjectName(QStringLiteral("netParamFiscCent"));
    buildLayout();
    wireControllers();
}

TfrmParamFiscCent::~TfrmParamFiscCent()
{
    unwireMessageEditor();
    // The children are deleted after this body; the signals they send on the way out must
    // not reach handlers that read record sets already gone.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
}

rules::RuleListController &TfrmParamFiscCent::ruleList() const
{
    return *m_controllers->ruleList;
}

rules::RuleActivation &TfrmParamFiscCent::activation() const
{
    return *m_controllers->activation;
}

rules::TaxListController &TfrmParamFiscCent::taxList() const
{
    return *m_controllers->taxList;
}

rules::PagesController &TfrmParamFiscCent::pages() const
{
    return *m_controllers->pages;
}

taxdetail::ReferenceValidators &TfrmParamFiscCent::validators() const
{
    return *m_controllers->validators;
}

void TfrmParamFiscCent::sbtIncluirClick()
{
    m_controllers->toolbar->focusedArea().insert();
}

void TfrmParamFiscCent::sbtAlterarClick()
{
    m_controllers->toolbar->focusedArea().edit();
}

void TfrmParamFiscCent::sbtExcluirClick()
{
    m_controllers->toolbar->focusedArea().remove();
}

void TfrmParamFiscCent::sbtProcurarClick()
{
    m_controllers->toolbar->focusedArea().find();
}

void TfrmParamFiscCent::sbtCancelarClick()
{
    m_controllers->toolbar->focusedArea().cancel();
}

void TfrmParamFiscCent::sbtConfirmarClick()
{
    m_controllers->toolbar->focusedArea().post();
}

void TfrmParamFiscCent::sbtVerificarClick()
{
    m_controllers->toolbar->refresh();
}

void TfrmParamFiscCent::FormCreate()
{
    {
        // A failure hides the indicator and goes on to the launcher: no screen opens.
        const frame::BusyScope busy(0);
        netParamFiscCent->connect();
    }
    m_firstActivation = true;
    Cli_vtr80900::Unit &unit = Cli_vtr80900::unit();
    unit.stControlaAtivacao = QStringLiteral("N");
    unit.stRegraControlada = Cli_vtr80900::kNoControlledRule;
}

void TfrmParamFiscCent::FormActivate()
{
    update();
    // The filter is modal: the screen is activated again when it closes, while this first
    // activation is still running.
    if (!m_firstActivation || m_inFirstActivation)
        return;
    m_inFirstActivation = true;
    const auto done = qScopeGuard([this] { m_inFirstActivation = false; });
    prepareFirstActivation();
    Cli_vtr80907::CriaFiltroRegraFiscal();
    m_firstActivation = false;
}

void TfrmParamFiscCent::FormClose(frame::CloseAction &action)
{
    // The user may be asked to activate a rule deactivated by an edit, or may stay.
    if (!activation().ControleAtivacao()) {
        action = frame::CloseAction::None;
        return;
    }
    if (netParamFiscCent->connected())
        netParamFiscCent->disconnect();
    TfrmPadraoGrid::FormClose(action);
}
