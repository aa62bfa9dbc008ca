#pragma once

#include <QString>

class QWidget;

namespace frame {

class DbGrid;

// Index of the grid's column showing `field` (case-insensitive), -1 when absent.
int IndiceCol(const DbGrid *grid, const QString &field);

// The text of `field`'s cell in the current row: the open editor's text while that cell
// is being edited, else the cell's display text. `mode` is accepted for the screens'
// calls; 0 is the only mode.
QString GridText(const DbGrid *grid, const QString &field, int mode = 0);

// Repaints every visible cell from the record set.
void RefreshGrid(DbGrid *grid);

// Enables or disables a widget and every widget inside it.
void SetChildEnabled(QWidget *widget, bool enabled);

// Gives the grid the focus on the column of its record set's first key field (tag 1), or
// with `following` on the column after it (when there is one), as the insert and edit
// actions do before they start a row.
void FocusKeyField(DbGrid *grid, bool following);

// Writes the open cell editor of the grid holding the focus into its field, so a toolbar
// action that does not take the focus sees what the user typed. False when the write was
// refused (its message already shown).
bool CommitFocusedGrid();

}  // namespace frame
