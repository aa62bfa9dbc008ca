#pragma once

#include "frame/core/Messages.h"
#include "frame/widgets/FormBase.h"

#include <QKeySequence>

#include <functional>

class QGroupBox;
class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

namespace frame {

// What the dialog-style base screens share: a group box `grbDados` for the screen's
// inputs (the screen gives it a layout), a button panel `panBotoes` and the catalogue
// slot `msgPadrao`. Esc closes; each button's handler runs guarded.
class DialogForm : public FormBase
{
    Q_OBJECT
public:
    explicit DialogForm(const QString &name, QWidget *parent = nullptr);

    QGroupBox *grbDados = nullptr;
    QWidget *panBotoes = nullptr;
    Messages msgPadrao;

    // A button on the panel (before "Fechar" when that exists), with a hint and shortcut.
    QToolButton *addButton(const QString &name, const QString &text, const QString &hint,
                           std::function<void()> handler,
                           const QKeySequence &shortcut = QKeySequence());

protected:
    QVBoxLayout *mainLayout = nullptr;
    QHBoxLayout *buttonLayout = nullptr;
    QToolButton *m_closeButton = nullptr;
    // Adds the closing button ("Fechar" or "Cancelar") at the end of the panel.
    QToolButton *addCloseButton(const QString &name, const QString &text);
};

}  // namespace frame
