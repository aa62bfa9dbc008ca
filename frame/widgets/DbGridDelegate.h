#pragma once

#include <QStyledItemDelegate>

namespace frame {

class DbGrid;

// The one delegate of the grids: draws a cell as usual and then hands it to the grid's
// draw-cell event; edits through CellEditor; routes the editor's keys and focus to the
// grid, which owns the rules (Tab, Enter, Esc, key events, writes).
class DbGridDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DbGridDelegate(DbGrid *grid);
    // The grid is going: from now on nothing is routed to it.
    void detach() { m_grid = nullptr; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    DbGrid *m_grid;
};

}  // namespace frame
