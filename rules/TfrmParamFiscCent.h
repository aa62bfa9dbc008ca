#pragma once

#include "frame/widgets/TfrmPadraoGrid.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QMenu;
class QTimer;
class QToolButton;

namespace frame {
class DataSource;
class DbGrid;
class DbText;
class NetConnection;
class PageControl;
class Query;
class RecordSet;
}  // namespace frame

namespace rules {
class PagesController;
class RuleActivation;
class RuleListController;
class TaxListController;
struct LowerPage;
}  // namespace rules

namespace cfop {
class CfopChecks;
}  // namespace cfop

namespace taxdetail {
class LevelController;
class ReferenceValidators;
}  // namespace taxdetail

// "Parametrização Fiscal Centralizada" (VTR80900): the rule list above, the selected
// rule's taxes, tax details, CFOPs, fiscal groups and messages below, and the single
// connection to the application server that every screen of the package uses.
//
// The form holds the layout, the components and their wiring; what each area does is in
// the controllers it owns (rules/, taxdetail/). The components are public under their
// names because the secondary screens and the tests read and drive them.
class TfrmParamFiscCent final : public frame::TfrmPadraoGrid
{
    Q_OBJECT
public:
    explicit TfrmParamFiscCent(QWidget *parent = nullptr);
    ~TfrmParamFiscCent() override;

    frame::NetConnection *netParamFiscCent = nullptr;

    // ---- Record sets -------------------------------------------------------------------
    frame::RecordSet *cdsRegra = nullptr;  // the rule list of dbgPadrao
    frame::RecordSet *cdsParametros = nullptr;
    frame::RecordSet *cdsCadastroCFOP = nullptr;
    frame::RecordSet *cdsParamCST = nullptr;
    frame::RecordSet *cdsVdRegra = nullptr;
    frame::RecordSet *cdsAgrupImpostos = nullptr;
    frame::RecordSet *cdsVdAgrupImpostos = nullptr;
    frame::RecordSet *cdsVinculoFiscal = nullptr;
    frame::RecordSet *cdsConsultaErroRegraFiscal = nullptr;
    frame::RecordSet *cdsImposto = nullptr;
    frame::RecordSet *cdsVdImposto = nullptr;
    frame::RecordSet *cdsItAgrupImpostos = nullptr;
    frame::RecordSet *cdsImpostoPadrao = nullptr;
    frame::RecordSet *cdsImpostoNCM = nullptr;
    frame::RecordSet *cdsImpostoProduto = nullptr;
    frame::RecordSet *cdsAuxImpostoPadrao = nullptr;
    frame::RecordSet *cdsAuxImpostoNCM = nullptr;
    frame::RecordSet *cdsAuxProdutoImposto = nullptr;
    frame::RecordSet *cdsPadraoCFOP = nullptr;
    frame::RecordSet *cdsNCMCFOP = nullptr;
    frame::RecordSet *cdsCFOP = nullptr;
    frame::RecordSet *cdsAuxCFOPPadrao = nullptr;
    frame::RecordSet *cdsAuxNCMCFOP = nullptr;
    frame::RecordSet *cdsAuxProdutoCFOP = nullptr;
    frame::RecordSet *cdsGrupoFiscal = nullptr;
    frame::RecordSet *cdsAuxGrupoFiscal = nullptr;
    frame::RecordSet *cdsMensagemRegra = nullptr;
    frame::RecordSet *cdsMensagem = nullptr;
    frame::RecordSet *cdsPesqParamCST = nullptr;
    frame::RecordSet *cdsAliquotaCSTNFe = nullptr;
    frame::RecordSet *cdsClasFisc = nullptr;
    frame::RecordSet *cdsClasFiscLista = nullptr;
    frame::RecordSet *cdsPesqClassFiscIncompleto = nullptr;
    frame::RecordSet *cdsEnqLegalIPI = nullptr;
    frame::RecordSet *cdsCodEspSubTrib = nullptr;
    frame::RecordSet *cdsCodBenefFiscal = nullptr;
    frame::RecordSet *cdsCodClassTrib = nullptr;

    // ---- Data sources (dtsPadrao, on cdsRegra, is the base form's) ----------------------
    frame::DataSource *dtsImposto = nullptr;
    frame::DataSource *dtsImpostoPadrao = nullptr;
    frame::DataSource *dtsImpostoNCM = nullptr;
    frame::DataSource *dtsImpostoProduto = nullptr;
    frame::DataSource *dtsPadraoCFOP = nullptr;
    frame::DataSource *dtsNCMCFOP = nullptr;
    frame::DataSource *dtsCFOP = nullptr;
    frame::DataSource *dtsGrupoFiscal = nullptr;
    frame::DataSource *dtsMensagemRegra = nullptr;

    // ---- Lookup queries on the suite's database -----------------------------------------
    frame::Query *qryPesqImposto = nullptr;  // taxes, optionally one (P_CDIMPOSTO)
    frame::Query *qryPais = nullptr;         // countries (P_CDPAIS, switch P_TCDPAIS)
    frame::Query *qryEstado = nullptr;       // states of a country (P_CDPAIS, P_SGESTADO)
    frame::Query *qryMunicipio = nullptr;    // municipalities of a country and state
    frame::Query *qryProduto = nullptr;      // products by tree code (P_CDARVPROD)
    frame::Query *qryUnidEmb = nullptr;      // units, optionally one (P_UNIDADE)
    frame::Query *qryModDocFisc = nullptr;   // fiscal document models (P_CDMODDOCFISC)
    frame::Query *qryGrupoFiscal = nullptr;  // fiscal groups (P_CDGRUPOFISC)
    frame::Query *qryMensagem = nullptr;     // active messages
    frame::DataSource *dtsPesqImposto = nullptr;
    frame::DataSource *dtsPesqGrupoFiscal = nullptr;  // on qryGrupoFiscal, for the group search
    frame::DataSource *dtsMensagem = nullptr;         // on qryMensagem

    // ---- Lower area: pages and grids ----------------------------------------------------
    frame::PageControl *pgcDadosFiscais = nullptr;
    QWidget *tshImpostoPrincipal = nullptr;
    QWidget *tshCFOP = nullptr;
    QWidget *tshGrupoFiscal = nullptr;
    QWidget *tshMensagem = nullptr;

    frame::PageControl *pgcImposto = nullptr;
    QWidget *tshImposto = nullptr;
    QWidget *tshImpostoPadrao = nullptr;
    QWidget *tshNCM = nullptr;
    QWidget *tshImpostoProduto = nullptr;

    frame::PageControl *pgcCFOP = nullptr;
    QWidget *tshPadraoCFOP = nullptr;
    QWidget *tshNCMCFOP = nullptr;
    QWidget *tshProdutoCFOP = nullptr;

    frame::DbGrid *dbgImposto = nullptr;
    frame::DbGrid *dbgImpostoPadrao = nullptr;
    frame::DbGrid *dbgNCM = nullptr;
    frame::DbGrid *dbgImpostoProduto = nullptr;
    frame::DbGrid *dbgPadraoCFOP = nullptr;
    frame::DbGrid *dbgNCMCFOP = nullptr;
    frame::DbGrid *dbgCFOP = nullptr;
    frame::DbGrid *dbgGrupoFiscal = nullptr;
    frame::DbGrid *dbgMensagem = nullptr;

    // ---- Navigator labels and the grids' images -----------------------------------------
    frame::DbText *dbtNome = nullptr;
    frame::DbText *dbtCdImposto = nullptr;
    frame::DbText *dbtImposto = nullptr;
    QPixmap imgCheck;
    QPixmap imgUncheck;
    QPixmap imgVerde;
    QPixmap imgVermelho;
    // The exemption reason column of the tax detail grids waits for a second digit while
    // this runs (one for the three grids).
    QTimer *timBuscaMotivoDesonera = nullptr;

    // ---- Screen buttons (by hint) and menus ----------------------------------------------
    QToolButton *sbtFiltro = nullptr;
    QToolButton *btnCadAuto = nullptr;
    QToolButton *btnReplicarNCM = nullptr;
    QToolButton *btnAtivaRegra = nullptr;
    QToolButton *btnVinculoFiscal = nullptr;
    QToolButton *btnGrupoImposto = nullptr;
    QToolButton *btnParamGrupoFiscal = nullptr;
    QToolButton *btnCadFiscal = nullptr;
    QToolButton *sbtConsulta = nullptr;
    QToolButton *btnPreviaRegraFiscal = nullptr;

    QMenu *mnuImpostoPrincipal = nullptr;  // "Imposto" under mnuOperacao
    QAction *mnuImposto = nullptr;
    QAction *mnuPadrao = nullptr;
    QAction *mnuImpostoNCM = nullptr;
    QAction *mnuProduto = nullptr;
    QMenu *mnuCFOP = nullptr;  // "Código Fiscal de Operação (CFOP)" under mnuOperacao
    QAction *mnuPadraoCFOP = nullptr;
    QAction *mnuNCMCFOP = nullptr;
    QAction *mnuProdutoCFOP = nullptr;
    QAction *mnuGrupoFiscal = nullptr;
    QAction *mnuMensagem = nullptr;
    QAction *mnuFiltro = nullptr;
    QAction *mnuCadAuto = nullptr;
    QMenu *mnuOperacaoNCM = nullptr;  // "Operação por NCM"
    QAction *mnuInclusaoMenuNCM = nullptr;
    QAction *mnuExclusaoNCMMenu = nullptr;
    QAction *mnuAtivarRegra = nullptr;
    QAction *mnuVinculoFiscal = nullptr;
    QAction *mnuAgrupImpostos = nullptr;
    QAction *mnuParamGrupoFiscal = nullptr;
    QMenu *mnuCadastrosFiscais = nullptr;  // the five registry screens
    QAction *mnuConsultaRegra = nullptr;
    QAction *mnuPreviaRegraFiscal = nullptr;

    // Whether the first activation (which opens the rule filter) is still to come.
    bool firstActivationPending() const { return m_firstActivation; }

    // The areas' controllers, which the secondary screens and the tests drive.
    rules::RuleListController &ruleList() const;
    rules::RuleActivation &activation() const;
    rules::TaxListController &taxList() const;
    rules::PagesController &pages() const;
    // The tax detail levels, as taxdetail::levels(): default, per NCM, per product.
    taxdetail::LevelController &taxLevel(int index) const;
    // The checks of the codes the detail records refer to (taxdetail/ReferenceValidators.h).
    taxdetail::ReferenceValidators &validators() const;
    // The CFOP levels, as cfop::levels(), and their checks (cfop/CfopChecks.h).
    taxdetail::LevelController &cfopLevel(int index) const;
    cfop::CfopChecks &cfopChecks(int index) const;

    // The standard actions go to the area in focus.
    void sbtIncluirClick() override;
    void sbtAlterarClick() override;
    void sbtExcluirClick() override;
    void sbtProcurarClick() override;
    void sbtCancelarClick() override;
    void sbtConfirmarClick() override;
    void sbtVerificarClick() override;

protected:
    void FormCreate() override;
    void FormActivate() override;
    void FormClose(frame::CloseAction &action) override;

private:
    struct Controllers;

    void buildLayout();        // components, one part each (TfrmParamFiscCentLayout*.cpp)
    void wireControllers();    // the areas' controllers over the components
    void wirePageMenuItems();  // each page menu item shows its page
    void wireToolbar();
    void wireDetailGrids();  // the tax detail and CFOP grids' keys, clicks and lookups
    void wireValidators();
    void wireDetailChecks();   // the tax detail levels' chains, over the validators
    void wireNcmOperations();  // "Operação por NCM" and its menu items
    void wireCfopChecks();     // the CFOP levels' chains and column exits
    void wireMessageEditor();  // what the message editor reads, and the grids that open it
    void unwireMessageEditor();
    // The checks, searches and keys of the fiscal groups and of the rule messages.
    void wireGroupsAndMessages();
    QList<rules::LowerPage> lowerPageList() const;
    void prepareFirstActivation();  // edit masks, key fields and the first pages

    std::unique_ptr<Controllers> m_controllers;
    bool m_firstActivation = false;
    bool m_inFirstActivation = false;
};
