#pragma once

#include "frame/core/Messages.h"
#include "frame/widgets/FormBase.h"

#include <QIcon>
#include <QKeySequence>

#include <functional>

class QAction;
class QHBoxLayout;
class QMenu;
class QMenuBar;
class QToolButton;
class QVBoxLayout;

namespace frame {

class DataSource;
class DbGrid;
class DbNavigator;
class FlowToolBar;
class PageControl;
class RecordSet;

// The standard editing screen: menu bar (`mnuOperacao`, `mnuManutencao` with the standard
// actions), toolbar (`sbtIncluir` ... `sbtAjuda`, room for the screen's own buttons),
// navigator panel, page control `pgcPadrao` whose page `tshPadrao` holds the grid
// `dbgPadrao` on `dtsPadrao`, and the catalogue slot `msgPadrao`.
//
// The toolbar handlers are virtual; their base versions act on the record set of
// `dtsPadrao` and screens override them to dispatch by focus. Every action first writes
// the focused grid's open editor into its field, then runs guarded.
class TfrmPadraoGrid : public FormBase
{
    Q_OBJECT
public:
    explicit TfrmPadraoGrid(const QString &name, QWidget *parent = nullptr);
    ~TfrmPadraoGrid() override;

    // Menus and the standard menu items (each shared with its toolbar button).
    QMenuBar *menuBar = nullptr;
    QMenu *mnuOperacao = nullptr;
    QMenu *mnuManutencao = nullptr;
    QAction *mnuIncluir = nullptr;
    QAction *mnuAlterar = nullptr;
    QAction *mnuExcluir = nullptr;
    QAction *mnuProcurar = nullptr;
    QAction *mnuCancelar = nullptr;
    QAction *mnuConfirmar = nullptr;
    QAction *mnuVerificar = nullptr;
    QAction *mnuImprimir = nullptr;
    QAction *mnuFechar = nullptr;
    QAction *mnuAjuda = nullptr;

    // Toolbar; it wraps onto more rows rather than hide a button.
    FlowToolBar *tlbPadrao = nullptr;
    QToolButton *sbtIncluir = nullptr;
    QToolButton *sbtAlterar = nullptr;
    QToolButton *sbtExcluir = nullptr;
    QToolButton *sbtProcurar = nullptr;
    QToolButton *sbtCancelar = nullptr;
    QToolButton *sbtConfirmar = nullptr;
    QToolButton *sbtVerificar = nullptr;
    QToolButton *sbtImprimir = nullptr;
    QToolButton *sbtFechar = nullptr;
    QToolButton *sbtAjuda = nullptr;

    // Navigator panel: the record navigator and room for the screen's name labels.
    QWidget *panNavegador = nullptr;
    QHBoxLayout *navigatorLayout = nullptr;
    DbNavigator *dbnPadrao = nullptr;

    // Body.
    PageControl *pgcPadrao = nullptr;
    QWidget *tshPadrao = nullptr;
    QVBoxLayout *pageLayout = nullptr;  // of tshPadrao, the grid first
    DbGrid *dbgPadrao = nullptr;
    DataSource *dtsPadrao = nullptr;
    Messages msgPadrao;            // the screen's catalogue, loaded by the screen
    Messages msgMensagensPadroes;  // the base form's standard texts ("Excl", "Canc")

    // Adds a screen button to the toolbar, after the standard ones and before "Fechar".
    // With a menu item the button shares its action (enabled state and handler).
    QToolButton *addToolButton(const QString &name, const QString &hint,
                               QAction *menuItem = nullptr, const QIcon &icon = QIcon());
    // Adds a menu item that runs `handler` the way the toolbar does (editor written
    // first, guarded).
    QAction *addMenuItem(QMenu *menu, const QString &name, const QString &text,
                         std::function<void()> handler,
                         const QKeySequence &shortcut = QKeySequence());
    // Wires an action (or a button's own action) to a handler the same way.
    void connectAction(QAction *action, const QString &handlerName, std::function<void()> handler);

    RecordSet *padraoSet() const;  // record set of dtsPadrao, may be null

public Q_SLOTS:
    virtual void sbtIncluirClick();
    virtual void sbtAlterarClick();
    virtual void sbtExcluirClick();
    virtual void sbtProcurarClick();
    virtual void sbtCancelarClick();
    virtual void sbtConfirmarClick();
    virtual void sbtVerificarClick() {}
    virtual void sbtImprimirClick() {}
    virtual void sbtFecharClick();
    virtual void sbtAjudaClick() {}

protected:
    QVBoxLayout *mainLayout = nullptr;

private:
    void buildMenus();
    void buildToolBar();
    void buildBody();
    void wireStandardActions();

    QWidget *m_screenButtonsEnd = nullptr;  // separator before "Fechar"
};

}  // namespace frame
