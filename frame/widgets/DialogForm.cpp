/*
 * Builds the frame of a dialog screen: the group box takes the spare height and the button panel
 * sits below it. Each button is a QAction with a tool button over it, so a click and the shortcut
 * trigger the same guarded handler.
 */
#include "frame/widgets/DialogForm.h"

#include "frame/core/Dispatch.h"
#include "frame/widgets/FormActions.h"
#include "frame/widgets/GridRoutines.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace frame {

DialogForm::DialogForm(const QString &name, QWidget *parent) : FormBase(name, parent)
{
    setDefaultCloseAction(CloseAction::Hide);
    setEscapeCloses(true);
    mainLayout = new QVBoxLayout(this);
    grbDados = new QGroupBox(this);
    grbDados->setObjectName(u"grbDados"_s);
    mainLayout->addWidget(grbDados, 1);
    panBotoes = new QWidget(this);
    panBotoes->setObjectName(u"panBotoes"_s);
    buttonLayout = new QHBoxLayout(panBotoes);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addWidget(makeCodeLabel());
    // The stretch keeps the code label at the left and pushes the buttons to the right edge.
    buttonLayout->addStretch(1);
    mainLayout->addWidget(panBotoes);
}

QToolButton *DialogForm::addButton(const QString &name, const QString &text, const QString &hint,
                                   std::function<void()> handler, const QKeySequence &shortcut)
{
    auto *action = new QAction(text, this);
    action->setObjectName(name + u"Action"_s);
    // The action must be added to the form for its shortcut to work, and the context limits it to
    // focus inside this form.
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    QToolButton *button = makeToolButton(name, hint, action, QIcon(), panBotoes);
    // These settings follow makeToolButton() because it sets its own style and turns auto-raise
    // on.
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(false);
    const QString context = name + u"Click"_s;
    connect(action, &QAction::triggered, this, [context, handler = std::move(handler)] {
        // An empty handler does nothing, and a refused grid commit keeps the handler from running.
        if (handler && CommitFocusedGrid())
            guarded(context, handler);
    });
    // The label and the stretch hold positions 0 and 1, so the first button goes to 2. If the
    // closing button is at 4, a new one takes 4 and moves it to 5.
    const int at = m_closeButton ? buttonLayout->indexOf(m_closeButton) : buttonLayout->count();
    buttonLayout->insertWidget(at, button);
    return button;
}

QToolButton *DialogForm::addCloseButton(const QString &name, const QString &text)
{
    // m_closeButton is assigned only after addButton() returns, so the first closing button is
    // appended at the end.
    m_closeButton = addButton(name, text, text, [this] { close(); });
    return m_closeButton;
}

}  // namespace frame
