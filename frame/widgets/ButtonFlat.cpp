/*
 * Sets up a tool button that is drawn flat until hovered, with its caption beside any icon.
 */
#include "frame/widgets/ButtonFlat.h"

namespace frame {

ButtonFlat::ButtonFlat(const QString &name, const QString &caption, QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(name);
    setText(caption);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

}  // namespace frame
