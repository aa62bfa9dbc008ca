/*
 * Small helpers that screens and controllers call on a grid, mostly by turning a field name into a
 * column index and working from there. Those that take a pointer accept null and answer with -1,
 * an empty string or no action. Committing the editor takes no grid at all and finds it from the
 * keyboard focus.
 */
#include "frame/widgets/GridRoutines.h"

#include "frame/core/Field.h"
#include "frame/widgets/DbGrid.h"

#include <QApplication>

namespace frame {

int IndiceCol(const DbGrid *grid, const QString &field)
{
    return grid ? grid->columnIndex(field) : -1;
}

QString GridText(const DbGrid *grid, const QString &field, int mode)
{
    Q_UNUSED(mode);
    if (!grid)
        return QString();
    const int column = grid->columnIndex(field);
    if (column < 0)
        return QString();
    // Text in an open editor has not reached the field yet, so reading the field here would miss
    // what is being typed.
    if (grid->isEditorOpen() && grid->selectedIndex() == column)
        return grid->editorText();
    const Field *data = grid->columnField(column);
    return data ? data->displayText() : QString();
}

void RefreshGrid(DbGrid *grid)
{
    if (grid)
        grid->refresh();
}

void SetChildEnabled(QWidget *widget, bool enabled)
{
    if (!widget)
        return;
    widget->setEnabled(enabled);
    // Children explicitly disabled before stay disabled under a disabled parent only;
    // set each one so re-enabling the parent brings them all back.
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->setEnabled(enabled);
}

void FocusKeyField(DbGrid *grid, bool following)
{
    if (!grid)
        return;
    grid->setFocus();
    const int count = int(grid->columns().size());
    for (int column = 0; column < count; ++column) {
        const Field *field = grid->columnField(column);
        if (!field || !field->isKeyField())
            continue;
        int target = column;
        if (following) {
            // Hidden columns are skipped: with the key in column 0 and column 1 hidden, column 2
            // is selected. If no visible column follows, the key column itself stays the target.
            for (int next = column + 1; next < count; ++next) {
                if (!grid->isColumnHidden(next)) {
                    target = next;
                    break;
                }
            }
        }
        grid->setSelectedIndex(target);
        return;
    }
}

bool CommitFocusedGrid()
{
    // The focus may sit on a child of the grid, such as its cell editor, so the search climbs the
    // parents. Finding no grid means nothing is pending and counts as success.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto *grid = qobject_cast<DbGrid *>(w))
            return grid->commitEditor();
    }
    return true;
}

}  // namespace frame
