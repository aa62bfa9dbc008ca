/*
 * Builds the editor placed over a grid cell: a masked line edit and, if the column asks for one, a
 * button. The stored text goes in through setValueText() and comes out through text(), while
 * isModified() tells whether the user typed or picked anything in between.
 */
#include "frame/widgets/CellEditor.h"

#include "frame/widgets/MaskEdit.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace frame {

CellEditor::CellEditor(const GridColumn &column, const QString &editMask, QWidget *parent)
    : QWidget(parent), m_pickList(column.pickList)
{
    setObjectName(u"cellEditor"_s);
    setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_edit = new MaskEdit(u"cellEdit"_s, this);
    m_edit->setFrame(false);
    m_edit->setEditMask(editMask);
    layout->addWidget(m_edit, 1);
    // Focus given to the editor as a whole lands in the line edit, ready for typing.
    setFocusProxy(m_edit);
    if (column.hasEllipsis() || column.hasDropDown()) {
        m_button = new QToolButton(this);
        m_button->setObjectName(u"cellButton"_s);
        // A click on the button must not take the focus out of the line edit.
        m_button->setFocusPolicy(Qt::NoFocus);
        // The ellipsis wins if a column reports both kinds of button.
        m_button->setText(column.hasEllipsis() ? u"…"_s : u"▾"_s);
        layout->addWidget(m_button);
        if (column.hasEllipsis())
            connect(m_button, &QToolButton::clicked, this, &CellEditor::editButtonClicked);
        else
            connect(m_button, &QToolButton::clicked, this, &CellEditor::showPickList);
    }
}

QString CellEditor::text() const
{
    return m_edit->value();
}

QString CellEditor::shownText() const
{
    return m_edit->displayText();
}

void CellEditor::setValueText(const QString &stored)
{
    // Loading the stored value is not a change by the user, so both marks are cleared after it.
    m_edit->setValue(stored);
    m_edit->setModified(false);
    m_picked = false;
}

bool CellEditor::isModified() const
{
    // A picked item is put in by code rather than typed, so it has a mark of its own.
    return m_picked || m_edit->isModified();
}

void CellEditor::setModified(bool on)
{
    m_picked = on;
    m_edit->setModified(on);
}

void CellEditor::showPickList()
{
    if (m_pickList.isEmpty())
        return;
    QMenu menu(this);
    for (const QString &item : std::as_const(m_pickList))
        menu.addAction(item);
    QAction *chosen = menu.exec(mapToGlobal(QPoint(0, height())));
    // The menu was dismissed: the value and the modified mark stay as they were.
    if (!chosen)
        return;
    m_edit->setValue(chosen->text());
    m_picked = true;
    m_edit->setFocus();
}

}  // namespace frame
