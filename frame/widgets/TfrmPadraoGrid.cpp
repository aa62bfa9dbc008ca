/*
 * Builds a maintenance form with a menu, a toolbar, a navigator and a grid, and supplies the base
 * behaviour of its standard commands. One table describes those commands; the menu pass creates an
 * action from each row, the toolbar pass makes a button for that action, and the wiring pass
 * connects it to a handler. Triggering an action first commits the focused grid cell, then runs
 * the handler under guarded(). Navigator, grid and handlers share one data source, so they work on
 * the same record set, and the editing handlers check its state before touching it.
 */
#include "frame/widgets/TfrmPadraoGrid.h"

#include "frame/core/DataSource.h"
#include "frame/core/Dispatch.h"
#include "frame/core/Interaction.h"
#include "frame/core/MsgCodes.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/DbNavigator.h"
#include "frame/widgets/FlowToolBar.h"
#include "frame/widgets/FormActions.h"
#include "frame/widgets/GridRoutines.h"
#include "frame/widgets/PageControl.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace frame {

namespace {

// One standard command. The pointers to members name the form fields that receive the action and
// the button, so the build loops can fill them with `this->*a.item` and `this->*a.button`.
struct StandardAction
{
    QAction *TfrmPadraoGrid::*item;
    QToolButton *TfrmPadraoGrid::*button;
    const char16_t *name;  // without prefix: "Incluir" -> mnuIncluir, sbtIncluir
    const char16_t *text;
    // Used only when `key` is kNoKey; otherwise the fixed key wins.
    QKeySequence::StandardKey standardKey;
    int key;
    QStyle::StandardPixmap icon;
};

constexpr int kNoKey = 0;

// Row order is the order in both the menu and the toolbar. The build code also places separators
// around particular rows, so moving a row moves its separator too.
const StandardAction kStandardActions[] = {
    {&TfrmPadraoGrid::mnuIncluir, &TfrmPadraoGrid::sbtIncluir, u"Incluir", u"&Incluir",
     QKeySequence::UnknownKey, Qt::Key_F2, QStyle::SP_FileDialogNewFolder},
    {&TfrmPadraoGrid::mnuAlterar, &TfrmPadraoGrid::sbtAlterar, u"Alterar", u"&Alterar",
     QKeySequence::UnknownKey, Qt::Key_F3, QStyle::SP_FileDialogDetailedView},
    {&TfrmPadraoGrid::mnuExcluir, &TfrmPadraoGrid::sbtExcluir, u"Excluir", u"&Excluir",
     QKeySequence::UnknownKey, Qt::Key_F4, QStyle::SP_TrashIcon},
    {&TfrmPadraoGrid::mnuProcurar, &TfrmPadraoGrid::sbtProcurar, u"Procurar", u"&Procurar",
     QKeySequence::Find, kNoKey, QStyle::SP_FileDialogContentsView},
    {&TfrmPadraoGrid::mnuCancelar, &TfrmPadraoGrid::sbtCancelar, u"Cancelar", u"&Cancelar",
     QKeySequence::UnknownKey, Qt::Key_F11, QStyle::SP_DialogCancelButton},
    {&TfrmPadraoGrid::mnuConfirmar, &TfrmPadraoGrid::sbtConfirmar, u"Confirmar", u"C&onfirmar",
     QKeySequence::UnknownKey, Qt::Key_F10, QStyle::SP_DialogApplyButton},
    {&TfrmPadraoGrid::mnuVerificar, &TfrmPadraoGrid::sbtVerificar, u"Verificar", u"A&tualizar",
     QKeySequence::UnknownKey, Qt::Key_F5, QStyle::SP_BrowserReload},
    {&TfrmPadraoGrid::mnuImprimir, &TfrmPadraoGrid::sbtImprimir, u"Imprimir", u"Imp&rimir",
     QKeySequence::Print, kNoKey, QStyle::SP_FileIcon},
    {&TfrmPadraoGrid::mnuFechar, &TfrmPadraoGrid::sbtFechar, u"Fechar", u"&Fechar",
     QKeySequence::UnknownKey, kNoKey, QStyle::SP_DialogCloseButton},
    {&TfrmPadraoGrid::mnuAjuda, &TfrmPadraoGrid::sbtAjuda, u"Ajuda", u"Aj&uda",
     QKeySequence::HelpContents, kNoKey, QStyle::SP_DialogHelpButton},
};

// Drops the menu mnemonic marks for use as a button hint: "A&tualizar" becomes "Atualizar".
QString plainText(const char16_t *text)
{
    return QString::fromUtf16(text).remove(u'&');
}

}  // namespace

TfrmPadraoGrid::TfrmPadraoGrid(const QString &name, QWidget *parent)
    : FormBase(name, parent), msgMensagensPadroes(u":/frame/widgets/messages/Padrao.msg"_s)
{
    setDefaultCloseAction(CloseAction::Free);
    setEscapeCloses(false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(2);
    // The order counts from here: the toolbar and the wiring use the actions created by
    // buildMenus(), and each builder adds to mainLayout, so their sequence is also the
    // top-to-bottom order.
    buildMenus();
    buildToolBar();
    buildBody();
    wireStandardActions();
}

TfrmPadraoGrid::~TfrmPadraoGrid() = default;

void TfrmPadraoGrid::buildMenus()
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(u"mnbPadrao"_s);
    // Keeps the menu inside the window even on platforms that would move it to a global menu bar.
    menuBar->setNativeMenuBar(false);
    mnuOperacao = menuBar->addMenu(u"&Operação"_s);
    mnuOperacao->setObjectName(u"mnuOperacao"_s);
    // The entry in the menu bar is an action separate from the menu, so it gets its own name for
    // lookups.
    mnuOperacao->menuAction()->setObjectName(u"mnuOperacaoItem"_s);
    mnuManutencao = menuBar->addMenu(u"&Manutenção"_s);
    mnuManutencao->setObjectName(u"mnuManutencao"_s);
    mnuManutencao->menuAction()->setObjectName(u"mnuManutencaoItem"_s);
    for (const StandardAction &a : kStandardActions) {
        // "Incluir" gets F2 from its key, "Procurar" the platform's Find shortcut. "Fechar" has
        // neither, and UnknownKey yields an empty sequence, so it has no shortcut.
        QKeySequence shortcut = a.key != kNoKey ? QKeySequence(a.key) : QKeySequence(a.standardKey);
        this->*a.item = makeMenuItem(this, mnuManutencao, u"mnu"_s + QString::fromUtf16(a.name),
                                     QString::fromUtf16(a.text), shortcut);
        // A separator follows each of these two items. As "Imprimir" comes right after
        // "Verificar", it ends up alone between two lines.
        if (a.item == &TfrmPadraoGrid::mnuImprimir || a.item == &TfrmPadraoGrid::mnuVerificar)
            mnuManutencao->addSeparator();
    }
    mainLayout->setMenuBar(menuBar);
}

void TfrmPadraoGrid::buildToolBar()
{
    tlbPadrao = new FlowToolBar(u"tlbPadrao"_s, this);
    tlbPadrao->setIconSize(QSize(20, 20));
    for (const StandardAction &a : kStandardActions) {
        QAction *item = this->*a.item;
        // The separator before "Fechar" is remembered as the place where addToolButton() inserts
        // the screen's own buttons.
        if (a.item == &TfrmPadraoGrid::mnuFechar)
            m_screenButtonsEnd = tlbPadrao->addSeparator();
        QToolButton *button =
            makeToolButton(u"sbt"_s + QString::fromUtf16(a.name), plainText(a.text), item,
                           style()->standardIcon(a.icon), tlbPadrao);
        this->*a.button = button;
        tlbPadrao->addWidget(button);
    }
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 4, 0);
    row->addWidget(tlbPadrao, 1);
    row->addWidget(makeCodeLabel(), 0, Qt::AlignRight | Qt::AlignVCenter);
    mainLayout->addLayout(row);
    // Printing starts disabled; a screen that offers it has to enable this action.
    mnuImprimir->setEnabled(false);
}

void TfrmPadraoGrid::buildBody()
{
    panNavegador = new QWidget(this);
    panNavegador->setObjectName(u"panNavegador"_s);
    navigatorLayout = new QHBoxLayout(panNavegador);
    navigatorLayout->setContentsMargins(4, 0, 4, 0);
    // Created before the navigator and the grid because both attach to it; sharing it keeps them
    // on the same current record.
    dtsPadrao = new DataSource(u"dtsPadrao"_s, this);
    dbnPadrao = new DbNavigator(u"dbnPadrao"_s, panNavegador);
    dbnPadrao->setDataSource(dtsPadrao);
    navigatorLayout->addWidget(dbnPadrao);
    navigatorLayout->addStretch(1);
    mainLayout->addWidget(panNavegador);

    pgcPadrao = new PageControl(u"pgcPadrao"_s, this);
    tshPadrao = pgcPadrao->addPage(u"tshPadrao"_s, u"Registros"_s);
    // Expects addPage() to give the page a QVBoxLayout. With another kind of layout the cast
    // yields null, and adding the grid below would fail.
    pageLayout = qobject_cast<QVBoxLayout *>(tshPadrao->layout());
    dbgPadrao = new DbGrid(u"dbgPadrao"_s, tshPadrao);
    dbgPadrao->setDataSource(dtsPadrao);
    pageLayout->addWidget(dbgPadrao, 1);
    mainLayout->addWidget(pgcPadrao, 1);
}

// Common route for standard and screen-added commands. The lambda owns the handler, and with the
// form as the connection's context object, the connection ends when the form is destroyed.
void TfrmPadraoGrid::connectAction(QAction *action, const QString &handlerName,
                                   std::function<void()> handler)
{
    connect(action, &QAction::triggered, this, [handlerName, handler = std::move(handler)] {
        // Toolbar buttons do not take the focus: what the user typed into a grid cell is
        // written before the action looks at the record.
        if (!CommitFocusedGrid())
            return;
        // Reached only if the commit succeeded; otherwise the command is dropped and the record
        // stays as it is.
        guarded(handlerName, handler);
    });
}

void TfrmPadraoGrid::wireStandardActions()
{
    const std::pair<QAction *, void (TfrmPadraoGrid::*)()> handlers[] = {
        {mnuIncluir, &TfrmPadraoGrid::sbtIncluirClick},
        {mnuAlterar, &TfrmPadraoGrid::sbtAlterarClick},
        {mnuExcluir, &TfrmPadraoGrid::sbtExcluirClick},
        {mnuProcurar, &TfrmPadraoGrid::sbtProcurarClick},
        {mnuCancelar, &TfrmPadraoGrid::sbtCancelarClick},
        {mnuConfirmar, &TfrmPadraoGrid::sbtConfirmarClick},
        {mnuVerificar, &TfrmPadraoGrid::sbtVerificarClick},
        {mnuImprimir, &TfrmPadraoGrid::sbtImprimirClick},
        {mnuFechar, &TfrmPadraoGrid::sbtFecharClick},
        {mnuAjuda, &TfrmPadraoGrid::sbtAjudaClick},
    };
    for (const auto &[action, handler] : handlers) {
        // Builds the handler name passed to guarded() by swapping the three-letter prefix:
        // "mnuIncluir" becomes "sbtIncluir" and then "sbtIncluirClick". The actions' object names
        // must therefore keep a three-letter prefix.
        const QString name = action->objectName().replace(0, 3, u"sbt"_s) + u"Click"_s;
        // Calling through a pointer to member still dispatches virtually, so an override of a
        // virtual handler is the one that runs.
        connectAction(action, name, [this, handler] { (this->*handler)(); });
    }
}

QToolButton *TfrmPadraoGrid::addToolButton(const QString &name, const QString &hint,
                                           QAction *menuItem, const QIcon &icon)
{
    QToolButton *button = makeToolButton(name, hint, menuItem, icon, tlbPadrao);
    // Each button goes in before the same separator, so buttons appear in call order, after the
    // standard ones that precede "Fechar". The toolbar must already be built, because that sets
    // the separator.
    tlbPadrao->insertWidget(m_screenButtonsEnd, button);
    return button;
}

QAction *TfrmPadraoGrid::addMenuItem(QMenu *menu, const QString &name, const QString &text,
                                     std::function<void()> handler, const QKeySequence &shortcut)
{
    QAction *item = makeMenuItem(this, menu, name, text, shortcut);
    // Without a handler the item is created unconnected, for instance as a plain entry the caller
    // wires itself. The handler name here keeps the item's own prefix: "mnuX" gives "mnuXClick".
    if (handler)
        connectAction(item, name + u"Click"_s, std::move(handler));
    return item;
}

// May be null while no record set is attached to the data source, which is why the handlers test
// the result before using it.
RecordSet *TfrmPadraoGrid::padraoSet() const
{
    return dtsPadrao->dataSet();
}

void TfrmPadraoGrid::sbtIncluirClick()
{
    // A new record starts only from Browse state, so the command does nothing during an edit. An
    // empty set is accepted here, unlike in the change and delete handlers.
    RecordSet *set = padraoSet();
    if (!set || set->dsState() != RecordSet::State::Browse)
        return;
    FocusKeyField(dbgPadrao, false);
    set->append();
}

void TfrmPadraoGrid::sbtAlterarClick()
{
    RecordSet *set = padraoSet();
    // Needs an existing record as well as Browse state, since there is nothing to edit in an empty
    // set.
    if (!set || set->dsState() != RecordSet::State::Browse || set->isEmpty())
        return;
    FocusKeyField(dbgPadrao, true);
    set->edit();
}

void TfrmPadraoGrid::sbtExcluirClick()
{
    RecordSet *set = padraoSet();
    if (!set || set->dsState() != RecordSet::State::Browse || set->isEmpty())
        return;
    // Asked only after the checks above, so there is no question when nothing can be deleted. Only
    // an explicit Yes deletes; closing the box keeps the record.
    if (msgMensagensPadroes.ShowMsg(u"Excl"_s, MsgType::Confirmation, MsgButtons::YesNo) ==
        MsgResult::Yes)
        set->remove();
}

void TfrmPadraoGrid::sbtProcurarClick()
{
    // A set that is attached but not active is not searched.
    RecordSet *set = padraoSet();
    if (set && set->isActive())
        Interaction::instance().find(*set);
}

void TfrmPadraoGrid::sbtCancelarClick()
{
    RecordSet *set = padraoSet();
    if (!set || !set->isActive())
        return;
    // Any answer but Yes, including closing the box, leaves the edit in progress.
    if (msgMensagensPadroes.ShowMsg(u"Canc"_s, MsgType::Confirmation, MsgButtons::YesNo) !=
        MsgResult::Yes)
        return;
    if (set->isEditing()) {
        // The cell editor is dropped before the set discards its changes, so no editor stays open
        // on a record that is no longer being edited.
        dbgPadrao->cancelEditor();
        set->cancel();
    }
}

void TfrmPadraoGrid::sbtConfirmarClick()
{
    RecordSet *set = padraoSet();
    if (!set)
        return;
    // Outside an edit there is nothing to write, so the command quietly does nothing.
    if (set->isEditing())
        set->post();
}

void TfrmPadraoGrid::sbtFecharClick()
{
    // Goes through the normal window closing path, so a close event handler can still refuse it.
    close();
}

}  // namespace frame
