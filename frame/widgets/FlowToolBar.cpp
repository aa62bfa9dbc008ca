/*
 * A widget bar over a FlowLayout. Both ways of adding a widget pass through adopt(), which applies
 * the bar's focus rule and icon size before the layout takes it.
 */
#include "frame/widgets/FlowToolBar.h"

#include "frame/widgets/FlowLayout.h"

#include <QFrame>
#include <QToolButton>

namespace frame {

FlowToolBar::FlowToolBar(const QString &name, QWidget *parent)
    : QWidget(parent), m_layout(new FlowLayout(this))
{
    setObjectName(name);
    m_layout->setContentsMargins(2, 2, 2, 2);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells a parent layout that the height depends on the width, as wrapping rows need.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FlowToolBar::adopt(QWidget *widget)
{
    widget->setFocusPolicy(Qt::NoFocus);
    // The icon size is read at this moment, so setIconSize() must come before the buttons it is
    // meant for.
    if (auto *button = qobject_cast<QToolButton *>(widget))
        button->setIconSize(m_iconSize);
}

void FlowToolBar::addWidget(QWidget *widget)
{
    adopt(widget);
    m_layout->insertWidget(-1, widget);
}

void FlowToolBar::insertWidget(QWidget *before, QWidget *widget)
{
    adopt(widget);
    // indexOf() gives -1 for a widget that is not in the layout, which insertWidget() takes as the
    // end.
    m_layout->insertWidget(before ? m_layout->indexOf(before) : -1, widget);
}

QWidget *FlowToolBar::addSeparator()
{
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedSize(8, m_iconSize.height() + 6);
    addWidget(line);
    return line;
}

}  // namespace frame
