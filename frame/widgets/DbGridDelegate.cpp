/*
 * Draws grid cells and supplies their editors, while the grid itself decides what keys, focus
 * changes and writes mean. Opening a cell builds a CellEditor, puts this delegate's event filter
 * on its inner line edit and reports the editor to the grid; destroying it reports again, so the
 * grid's record of the open editor stays current. Values come in through the model's edit role and
 * go out through the grid's commitEditor. Once detach() has cleared m_grid, painting, commits and
 * events no longer reach the grid.
 */
#include "frame/widgets/DbGridDelegate.h"

#include "frame/core/Dispatch.h"
#include "frame/core/Field.h"
#include "frame/widgets/CellEditor.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/DbGridModel.h"
#include "frame/widgets/MaskEdit.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace frame {

QBrush DrawCellInfo::background() const
{
    if (option.state & QStyle::State_Selected)
        return option.palette.brush(QPalette::Highlight);
    return option.palette.brush(QPalette::Base);
}

void DrawCellInfo::fillBackground() const
{
    painter->fillRect(rect, background());
}

void DrawCellInfo::drawImage(const QPixmap &image, int left) const
{
    // With left = 2, a cell starting at x = 100 and a 16 pixel wide image, the target covers x 102
    // to 117. Source and target have the same size, so a taller image is cut at the cell's bottom,
    // not squeezed.
    const QRect target(rect.left() + left, rect.top(), image.width(), rect.height());
    painter->drawPixmap(target, image, QRect(0, 0, image.width(), rect.height()));
}

QPixmap withTransparentColor(const QImage &image, const QColor &transparent)
{
    QPixmap pixmap = QPixmap::fromImage(image);
    // The match is exact and rgb() carries full alpha, so a shade one step off stays drawn.
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(transparent.rgb())));
    return pixmap;
}

DbGridDelegate::DbGridDelegate(DbGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QWidget *DbGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    Q_UNUSED(option);
    // The cast is unchecked: the view must show a DbGridModel directly, with no proxy between
    // them.
    const auto *model = static_cast<const DbGridModel *>(index.model());
    const GridColumn &column = model->columns().at(index.column());
    const Field *field = model->field(index.column());
    auto *editor = new CellEditor(column, field ? field->editMask() : QString(), parent);
    // The view filters only the composite it gets back, so the inner line edit, which receives the
    // keys, needs the filter installed here.
    editor->lineEdit()->installEventFilter(const_cast<DbGridDelegate *>(this));
    m_grid->editorCreated(editor, index);
    return editor;
}

void DbGridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (m_grid)
        m_grid->editorDestroyed();
    QStyledItemDelegate::destroyEditor(editor, index);
}

void DbGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *cell = static_cast<CellEditor *>(editor);
    // What the user typed is kept when the row changes under the editor; an untouched
    // editor follows the field (a screen may write it from a key handler).
    if (cell->isModified())
        return;
    // The model gives edit text for the record set's current row only; another row would load as
    // empty.
    cell->setValueText(index.data(Qt::EditRole).toString());
    cell->lineEdit()->selectAll();
}

void DbGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                  const QModelIndex &index) const
{
    Q_UNUSED(editor);
    Q_UNUSED(model);
    Q_UNUSED(index);
    if (m_grid)
        m_grid->commitEditor();
}

void DbGridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    Q_UNUSED(index);
    editor->setGeometry(option.rect);
}

void DbGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!m_grid || !m_grid->OnDrawColumnCell)
        return;
    const auto *model = static_cast<const DbGridModel *>(index.model());
    DrawCellInfo info;
    info.painter = painter;
    info.rect = option.rect;
    info.column = &model->columns().at(index.column());
    info.row = index.row();
    info.option = option;
    info.value = model->rawValue(index.row(), info.column->fieldName);
    info.valueOf = [model, row = index.row()](QStringView name) {
        return model->rawValue(row, name);
    };
    // Pen, font or clip changes made by the handler would otherwise carry over into the cells
    // painted next.
    painter->save();
    guarded(m_grid->objectName() + u".OnDrawColumnCell"_s, [&] { m_grid->OnDrawColumnCell(info); });
    painter->restore();
}

// The base filter is not called, so Qt's own Tab, Enter and Esc handling for editors does not
// apply. True from the grid means the key is used up and the line edit never sees it.
bool DbGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (!m_grid || qobject_cast<CellEditor *>(object))
        return false;  // the composite never has the focus; its line edit does
    if (event->type() == QEvent::KeyPress)
        return m_grid->editorKeyEvent(static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::FocusOut)
        m_grid->editorFocusLost(static_cast<QFocusEvent *>(event)->reason());
    return false;
}

}  // namespace frame
