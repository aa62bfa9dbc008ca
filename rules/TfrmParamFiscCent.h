#pragma once

#include "frame/widgets/TfrmPadraoGrid.h"
#include "taxdetail/CodeTableCache.h"

#include <QPixmap>
#include <QString>
#include <QStringList>

#include <optional>

class QAction;
class QMenu;
class QToolButton;

namespace frame {
class DataSource;
class DbGrid;
class DbText;
class NetConnection;
class PageControl;
class Query;
class RecordSet;
class Value;
struct DrawCellInfo;
}  // namespace frame

namespace taxdetail {
struct LevelDesc;
}
namespace cfop {
struct LevelDesc;
}

// "Parametrização Fiscal Centralizada" (VTR80900): the rule list above, the selected
// rule's taxes, tax details, CFOPs, fiscal groups and messages below, and the single
// connection to the application server that every screen of the package uses.
//
// The handlers are split by area over several files (TfrmParamFiscCent*.cpp); the
// components are public because the secondary screens read and drive them.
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
    frame::DataSource *dtsPesqImposto = nullptr;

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

    // ---- Lifecycle, loading and page changes (TfrmParamFiscCent.cpp, ...Pages.cpp) ------
    void cdsRegraAfterScroll();  // also run by the filter and after a rule is saved
    void pgcPadraoChange();
    void pgcDadosFiscaisChange();
    void pgcImpostoChange();
    void pgcCFOPChange();
    void dtsPadraoStateChange();
    void dbgPadraoEnter();
    void dbgPadraoExit();
    void mnuImpostoClick();
    void mnuPadraoClick();
    void mnuImpostoNCMClick();
    void mnuProdutoClick();
    void mnuGrupoFiscalClick();
    void mnuMensagemClick();
    void mnuPadraoCFOPClick();
    void mnuNCMCFOPClick();
    void mnuProdutoCFOPClick();

    // ---- Rule editing and activation (...Rule.cpp, ...Activation.cpp) -------------------
    void vd_Regra(bool required);
    void vd_nmRegra();
    void vd_AgrupImpostos(bool required);
    void vd_Validade(bool required);
    void AtualizaStatusRegra();  // the status refresh after a saved change
    void btnAtivaRegraClick();   // the activation action
    // The prompt on leaving the rule or closing; false cancels the move or the close.
    bool ControleAtivacao();

    // ---- Taxes and column visibility (...Taxes.cpp, ...Visibility.cpp) ------------------
    void loadTaxList();  // getImpostos for the current rule into cdsImposto
    void vd_Imposto(bool required);
    void visibilidade_campos(frame::DbGrid *grid);
    void cdsImpostoAfterInsert();
    void cdsImpostoBeforePost();
    void cdsImpostoAfterPost();  // also the after-delete step
    void cdsImpostoAfterScroll();
    void dtsImpostoStateChange();
    void dbgImpostoColEnter();
    void dbgImpostoColExit();
    void dbgImpostoCellClick(const QString &fieldName);
    void dbgImpostoDrawColumnCell(const frame::DrawCellInfo &cell);
    void dbgImpostoEditButtonClick();
    void dbgImpostoKeyDown(int &key, Qt::KeyboardModifiers modifiers);
    void dbgImpostoKeyPress(QChar &key);

    // ---- Toolbar dispatch, button and page control (...Toolbar.cpp, ...Controls.cpp) ----
    void sbtIncluirClick() override;
    void sbtAlterarClick() override;
    void sbtExcluirClick() override;
    void sbtProcurarClick() override;
    void sbtCancelarClick() override;
    void sbtConfirmarClick() override;
    void sbtVerificarClick() override;
    void Controle_Botoes();
    void Controle_Pagina();
    // Enables and shows the "Imposto" page and its tax list, running both change steps.
    void showTaxListPage();

protected:
    void FormCreate() override;
    void FormActivate() override;
    void FormClose(frame::CloseAction &action) override;

private:
    // Construction, one area each (the files named above).
    void buildLayout();             // record sets, pages, grids, buttons, menus, labels, images
    void wirePages();               // lifecycle and page-change handlers
    void wireRuleEditing();         // cdsRegra and dbgPadrao
    void wireTaxes();               // cdsImposto and dbgImposto
    void wireToolbar();             // the data sources' state changes and the focus
    void prepareFirstActivation();  // edit masks and key fields

    bool m_firstActivation = false;
    bool m_inFirstActivation = false;

    // ---- Area state: each area adds its own members below its own line only -------------
    // pages
    QString m_taxListRule;  // the rule cdsImposto was last loaded for
    void loadRuleMessages();
    void loadFiscalGroups();
    void loadTaxDetailLevel(const taxdetail::LevelDesc &level);
    const cfop::LevelDesc *loadCfopLevel();  // the level of the active CFOP tab
    void showTaxPage(QWidget *page, frame::DbGrid *grid);
    void showCfopPage(QWidget *page, frame::DbGrid *grid);
    // rule editing
    void cdsRegraNewRecord();
    void cdsRegraAfterInsert();
    void cdsRegraBeforeEdit();
    void cdsRegraBeforePost();
    void cdsRegraAfterPost();
    void cdsRegraBeforeDelete();
    void cdsRegraAfterDelete();
    void cdsRegraBeforeScroll();
    void dbgPadraoColEnter();
    void dbgPadraoColExit();
    void dbgPadraoEditButtonClick();
    void dbgPadraoCellClick(const QString &fieldName);
    void dbgPadraoKeyDown(int &key, Qt::KeyboardModifiers modifiers);
    void dbgPadraoKeyPress(QChar &key);
    void wireRuleGrid();
    void toggleRuleFlag(const QString &fieldName);  // click or space on a check-box cell
    void focusLowerGrid();                          // Alt+PageDown
    // Puts the rule grid on `fieldName` and shows the catalogue text of `key` (abort).
    [[noreturn]] void refuseRuleField(const QString &fieldName, const QString &key);
    bool ruleListEditing() const;  // edit or insert
    // Puts the rule back as stored after an activation whose post failed.
    void undoFailedActivation(bool wasEditing, const QString &activeBefore, int pendingBefore);
    QString m_grupoFiscalAntes;  // IDUTGRUPOFISCAL as stored when the edit began
    bool m_focusingRuleField = false;
    // taxes
    void declareTaxFields();
    void wireTaxGrid();
    void toggleMandatoryTax();      // click or space on IDIMPOBRIGREGRA
    void typeTaxOrigin(QChar key);  // "E" or "N" typed in the origin column
    // Puts the tax grid on `fieldName` and shows the catalogue text of `key` (abort).
    [[noreturn]] void refuseTaxField(const QString &fieldName, const QString &key);
    void loadTaxDetails(const frame::Value &answer);  // getImpostoGeral's elements 1 to 8
    bool m_validatingTax = false;  // vd_Imposto runs: its focus moves skip the column exit
    void emptyTaxDetails();        // the detail levels of no tax
    void reloadTaxListAt(const QString &tax, const QString &origin);
    bool m_taxRowInserted = false;  // the post being saved is of a new tax row
    std::optional<taxdetail::CodeTableCache> m_codeTables;  // getImpostoGeral's 4 to 7
    // toolbar
    bool focusOnRules();  // the rule grid has, or last had, the focus among the grids
    void pageSetStateChange();
    void refreshPageSet();
    bool m_rulesLastFocused = true;
};
