/*
 * Builds the actions and buttons of the forms. The QAction holds text, shortcut, hint and icon,
 * and the button only mirrors it through setDefaultAction(), so a change to a shared action shows
 * in the menu item and the button alike.
 */
#include "frame/widgets/FormActions.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace frame {

QAction *makeMenuItem(QWidget *form, QMenu *menu, const QString &name, const QString &text,
                      const QKeySequence &shortcut)
{
    // The form owns the action; menu may be null, and the action then works through its shortcut
    // alone or a button made over it.
    auto *action = new QAction(text, form);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // Several screens are open at once in the host: each one's shortcuts act only
        // inside it.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        form->addAction(action);
    }
    if (menu)
        menu->addAction(action);
    return action;
}

QString hintWithShortcut(const QString &hint, const QKeySequence &shortcut)
{
    if (shortcut.isEmpty())
        return hint;
    return hint + u" ("_s + shortcut.toString(QKeySequence::NativeText) + u')';
}

QToolButton *makeToolButton(const QString &name, const QString &hint, QAction *action,
                            const QIcon &icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    if (!action) {
        // An action made here belongs to the button and dies with it; one passed in keeps its
        // owner.
        action = new QAction(hint, button);
        action->setObjectName(name + u"Action"_s);
    }
    // An empty icon leaves any icon the action already has, and the style below is chosen from the
    // action's icon.
    if (!icon.isNull())
        action->setIcon(icon);
    // The shortcut is read once, so it must be set on the action before this call.
    action->setToolTip(hintWithShortcut(hint, action->shortcut()));
    button->setDefaultAction(action);
    button->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly
                                                       : Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    return button;
}

}  // namespace frame
