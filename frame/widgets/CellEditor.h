#pragma once

#include "frame/widgets/GridColumn.h"

#include <QWidget>

class QToolButton;

namespace frame {

class MaskEdit;

// The in-place editor of a grid cell: a masked line edit and, by the column's button
// style, an ellipsis button (runs the grid's edit-button event) or a drop-down button
// (offers the column's pick list).
class CellEditor final : public QWidget
{
    Q_OBJECT
public:
    CellEditor(const GridColumn &column, const QString &editMask, QWidget *parent);

    MaskEdit *lineEdit() const { return m_edit; }
    QString text() const;       // the stored form (mask stripped)
    QString shownText() const;  // what the user sees
    void setValueText(const QString &stored);
    bool isModified() const;
    void setModified(bool on);
    void showPickList();

Q_SIGNALS:
    void editButtonClicked();

private:
    MaskEdit *m_edit = nullptr;
    QToolButton *m_button = nullptr;
    QStringList m_pickList;
    bool m_picked = false;
};

}  // namespace frame
