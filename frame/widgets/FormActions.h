#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QString>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

namespace frame {

// Menu items and toolbar buttons of the forms. A menu item is a QAction named after the
// item ("mnuFiltro"); a toolbar button is a QToolButton named after the button
// ("sbtFiltro") whose default action carries its hint (tooltip), icon and enabled state.
// A button made over a menu item shares that item's action, so enabling the item enables
// the button and both run the same handler.

// A menu item added to `menu`; its shortcut works while the focus is inside `form`.
QAction *makeMenuItem(QWidget *form, QMenu *menu, const QString &name, const QString &text,
                      const QKeySequence &shortcut = QKeySequence());

// A toolbar button over `action` (nullptr: a new action of its own, named like the
// button). The hint becomes the tooltip and, without an icon, the button's text.
QToolButton *makeToolButton(const QString &name, const QString &hint, QAction *action,
                            const QIcon &icon = QIcon(), QWidget *parent = nullptr);

// The hint with the action's shortcut shown the conventional way: "Incluir (F2)".
QString hintWithShortcut(const QString &hint, const QKeySequence &shortcut);

}  // namespace frame
