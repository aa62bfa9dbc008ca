/*
 * Binds a table view to a record set and keeps their current positions in step. A data source
 * leads to bindRecordSet(), which hands its set to the model and listens to its signals; these end
 * in syncFromRecordSet(), which moves the view. The other way round, a move in the view reaches
 * currentChanged(), which asks leaveRowTo() before it accepts another row. m_syncing marks moves
 * made to follow the set, so that they are not taken for the user's. Column settings live in the
 * model, and an open editor is closed before the columns or the set are replaced.
 */
#include "frame/widgets/DbGrid.h"

#include "frame/core/DataSource.h"
#include "frame/core/Dispatch.h"
#include "frame/core/Field.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/CellEditor.h"
#include "frame/widgets/ColumnWidth.h"
#include "frame/widgets/DbGridDelegate.h"
#include "frame/widgets/DbGridModel.h"

#include <QHeaderView>

using namespace Qt::StringLiterals;

namespace frame {

DbGrid::DbGrid(const QString &name, QWidget *parent) : QTableView(parent)
{
    setObjectName(name);
    m_model = new DbGridModel(this);
    m_delegate = new DbGridDelegate(this);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::DoubleClicked);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 2);
    horizontalHeader()->setHighlightSections(false);
    // The model decides nothing about editing itself: it asks the grid whether a column is
    // editable and passes writes back to it.
    m_model->setEditableTest([this](int column) { return isCellEditable(column); });
    m_model->setWriter(
        [this](Field &field, const QString &text) { return writeField(field, text); });
    // These are connected after setModel(), so the view's own handlers for the same signals run
    // first and the sync meets an up-to-date view.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &DbGrid::syncFromRecordSet);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &DbGrid::syncFromRecordSet);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // Must come before the sync, which looks for a column that is not hidden.
        updateHiddenColumns();
        syncFromRecordSet();
    });
}

DbGrid::~DbGrid()
{
    // The editor's last focus change must not reach a half-destroyed grid.
    m_delegate->detach();
    OnExit = nullptr;
}

bool DbGrid::call(const QString &what, const std::function<void()> &fn)
{
    // A handler runs under the grid's name and its own, such as "grdItens.OnColEnter".
    return guarded(objectName() + u'.' + what, fn);
}

void DbGrid::setDataSource(DataSource *source)
{
    // The former source must not drive the grid any longer, and binding the same source twice must
    // not double its signals.
    for (const auto &c : std::as_const(m_sourceConnections))
        disconnect(c);
    m_sourceConnections.clear();
    m_source = source;
    if (source) {
        // A data source can be pointed at another record set; the grid follows.
        m_sourceConnections << connect(source, &DataSource::dataSetChanged, this,
                                       &DbGrid::bindRecordSet)
                            << connect(source, &QObject::destroyed, this,
                                       [this] { setDataSource(nullptr); });
    }
    // Runs for a null source too, which is how the grid lets go of the old record set.
    bindRecordSet();
}

RecordSet *DbGrid::recordSet() const
{
    return m_set;
}

void DbGrid::bindRecordSet()
{
    // Done while the model still holds the old set, the one the editor was opened on.
    closeOpenEditor();
    for (const auto &c : std::as_const(m_setConnections))
        disconnect(c);
    m_setConnections.clear();
    m_set = m_source ? m_source->dataSet() : nullptr;
    m_model->setRecordSet(m_set);
    // Widths derive from the fields, so they are worked out again for the new set; without one,
    // columns are sized from their titles and pick lists.
    applyColumnWidths();
    if (!m_set)
        return;
    m_setConnections << connect(m_set, &RecordSet::currentChanged, this, &DbGrid::syncFromRecordSet)
                     << connect(m_set, &RecordSet::rowInserted, this, &DbGrid::syncFromRecordSet)
                     << connect(m_set, &RecordSet::rowRemoved, this, &DbGrid::syncFromRecordSet)
                     << connect(m_set, &RecordSet::stateChanged, this,
                                &DbGrid::recordSetStateChanged);
    // The signals report later changes only, so the set's present row is taken up here.
    syncFromRecordSet();
}

void DbGrid::recordSetStateChanged()
{
    if (m_editor && !isEditingState())
        closeOpenEditor();  // cancelled or posted elsewhere
    viewport()->update();
}

bool DbGrid::isEditingState() const
{
    return m_set && m_set->isEditing();
}

// The view follows the record set's current row without running any grid rule.
void DbGrid::syncFromRecordSet()
{
    if (!m_set || !selectionModel())
        return;
    const int row = m_set->currentIndex();
    // An empty set, or a row the model does not show, leaves the grid with no current cell.
    if (row < 0 || row >= m_model->rowCount()) {
        m_syncing = true;
        selectionModel()->clearCurrentIndex();
        m_syncing = false;
        return;
    }
    // Already on that row: the column and any open editor are left alone, so a signal that changes
    // no row does not disturb typing.
    if (currentIndex().row() == row && currentIndex().isValid())
        return;
    // Keeps the user's column where it can: the current one, else the last one entered. If that is
    // -1, out of range or hidden, the search starts from the left.
    int column = currentIndex().isValid() ? currentIndex().column() : m_enteredColumn;
    if (column < 0 || column >= m_model->columnCount() || isColumnHidden(column))
        column = nextVisibleColumn(-1, 1);
    if (column < 0)
        return;
    // The record set moved by itself: an editor open on the old row must not write there.
    closeOpenEditor();
    // Without this mark currentChanged() would treat the move as the user's and call leaveRowTo().
    m_syncing = true;
    selectionModel()->setCurrentIndex(m_model->index(row, column),
                                      QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
    // currentChanged() returned early during the sync, so the first column is noted here, without
    // running OnColEnter.
    if (m_enteredColumn < 0)
        m_enteredColumn = column;
    scrollTo(currentIndex());
}

// Editors open on the current row, the only one a record set removes: it goes first,
// through the grid's own path, before the view drops the row.
void DbGrid::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    closeOpenEditor();
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void DbGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The base class is told of every move, including those the grid's rules skip below.
    QTableView::currentChanged(current, previous);
    if (m_syncing || m_model->isChangingRows() || !m_set || !current.isValid())
        return;
    // leaveRowTo() is asked only if the row differs from the set's; a move within the row goes
    // straight to the column check.
    if (current.row() != m_set->currentIndex() && !leaveRowTo(current.row())) {
        // A move that did not pass the grid's own paths and was refused: back to the
        // record set's row.
        m_syncing = true;
        selectionModel()->setCurrentIndex(m_model->index(m_set->currentIndex(), current.column()),
                                          QItemSelectionModel::ClearAndSelect);
        m_syncing = false;
        // Leaves before the column step, so a refused move runs no OnColEnter.
        return;
    }
    // Going from row 2 to row 5 in the same column runs no OnColEnter; going from column 1 to
    // column 3 does, in whichever row.
    if (current.column() != m_enteredColumn) {
        // Noted before the handler runs, so a handler that moves the cell again does not compare
        // with the old column.
        m_enteredColumn = current.column();
        if (OnColEnter)
            call(u"OnColEnter"_s, OnColEnter);
        Q_EMIT columnEntered();
        // Comes after OnColEnter, which may have just changed the column's button style or
        // read-only setting.
        showButtonEditor();
    }
}

// A cell with a lookup or pick-list button shows its editor (and so the button) as soon
// as it is entered in a row being edited, while the user works in the grid: an editor opened
// elsewhere would take the focus from where it is.
void DbGrid::showButtonEditor()
{
    const QModelIndex current = currentIndex();
    if (m_editor || !current.isValid() || !isEditingState() || !focusIsInside())
        return;
    const GridColumn &column = m_model->columns().at(current.column());
    if ((column.hasEllipsis() || column.hasDropDown()) && isCellEditable(current.column()))
        openEditor();
}

void DbGrid::setColumns(const QList<GridColumn> &columns)
{
    closeOpenEditor();
    // The old number would point at an unrelated column of the new list.
    m_enteredColumn = -1;
    m_model->setColumns(columns);
    applyColumnWidths();
}

const QList<GridColumn> &DbGrid::columns() const
{
    return m_model->columns();
}

int DbGrid::columnIndex(QStringView fieldName) const
{
    return m_model->columnOf(fieldName);
}

const GridColumn *DbGrid::column(QStringView fieldName) const
{
    const int i = columnIndex(fieldName);
    // Points into the model's own list, so callers must not keep it past a change of columns.
    return i >= 0 ? &m_model->columns().at(i) : nullptr;
}

Field *DbGrid::columnField(int column) const
{
    return m_model->field(column);
}

void DbGrid::setColumnButtonStyle(QStringView fieldName, GridColumn::ButtonStyle style)
{
    const int i = columnIndex(fieldName);
    // Setting the same style again must not close an editor the user is typing in.
    if (i < 0 || m_model->columns().at(i).buttonStyle == style)
        return;
    m_model->columnAt(i).buttonStyle = style;
    if (m_editor && m_editorColumn == i)
        closeOpenEditor();  // the next editor shows the new button
}

void DbGrid::setColumnReadOnly(QStringView fieldName, bool readOnly)
{
    const int i = columnIndex(fieldName);
    if (i >= 0)
        m_model->columnAt(i).readOnly = readOnly;
}

void DbGrid::setColumnVisible(QStringView fieldName, bool visible)
{
    const int i = columnIndex(fieldName);
    if (i < 0)
        return;
    m_model->columnAt(i).visible = visible;
    updateHiddenColumns();
}

// CellEditor copies the pick list when it is built, so a new list is offered from the next editor
// on.
void DbGrid::setColumnPickList(QStringView fieldName, const QStringList &items)
{
    const int i = columnIndex(fieldName);
    if (i >= 0)
        m_model->columnAt(i).pickList = items;
}

void DbGrid::setColumnTitle(QStringView fieldName, const QString &title)
{
    const int i = columnIndex(fieldName);
    if (i < 0)
        return;
    // Only the header text changes here; the column keeps its width.
    m_model->columnAt(i).title = title;
    m_model->refreshColumns();
}

void DbGrid::updateHiddenColumns()
{
    for (int i = 0; i < m_model->columnCount(); ++i) {
        const Field *field = m_model->field(i);
        // Both the column and its field must be visible. A column whose field is absent from the
        // set goes by its own setting.
        const bool shown = m_model->columns().at(i).visible && (!field || field->isVisible());
        setColumnHidden(i, !shown);
    }
}

void DbGrid::applyColumnWidths()
{
    for (int i = 0; i < m_model->columnCount(); ++i) {
        const GridColumn &column = m_model->columns().at(i);
        const QString title = m_model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        // A declared width wins; 0 or less means a derived one. With 7-pixel characters, a field
        // of size 60 without display width wants 60 * 7 + 12 = 432 pixels and is held to 300.
        setColumnWidth(i, column.width > 0 ? column.width
                                           : defaultColumnWidth(*this, m_model->field(i), title,
                                                                column.pickList));
    }
}

void DbGrid::fitColumnsToContents()
{
    for (int i = 0; i < m_model->columnCount(); ++i) {
        if (isColumnHidden(i))
            continue;
        const int wanted = qMax(sizeHintForColumn(i), horizontalHeader()->sectionSizeHint(i));
        // Columns only grow: one of 80 pixels that wants 120 becomes 120, and one that wants 50
        // stays at 80.
        setColumnWidth(i, qMax(columnWidth(i), wanted));
    }
}

QString DbGrid::selectedField() const
{
    const int i = selectedIndex();
    return i >= 0 ? m_model->columns().at(i).fieldName : QString();
}

int DbGrid::selectedIndex() const
{
    if (currentIndex().isValid())
        return currentIndex().column();
    // With no current row this is the column waiting to be taken, or -1, for which selectedField()
    // returns an empty name.
    return m_enteredColumn;
}

void DbGrid::setSelectedField(QStringView fieldName)
{
    setSelectedIndex(columnIndex(fieldName));
}

void DbGrid::setSelectedIndex(int column)
{
    // Also catches the -1 that setSelectedField() passes on for an unknown field name.
    if (column < 0 || column >= m_model->columnCount())
        return;
    if (!currentIndex().isValid()) {
        m_enteredColumn = column;  // no row yet: the column is taken once there is one
        return;
    }
    moveToColumn(column);
}

void DbGrid::focusField(QStringView fieldName)
{
    const int column = columnIndex(fieldName);
    if (column < 0)
        return;
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        m_enteredColumn = column;
    } else if (column != current.column()) {
        // The typed text was refused: the cell and its editor stay, so the user can correct it.
        if (!commitEditor())
            return;
        closeOpenEditor();
        // Sets the cell directly instead of through moveToColumn(), which keeps the exit handler
        // out; currentChanged() still runs OnColEnter.
        setCurrentIndex(m_model->index(current.row(), column));
    }
    if (isVisible())
        setFocus();
}

void DbGrid::setCellEditing(bool on)
{
    m_cellEditing = on;
    // The switch is set first, so by the time the editor closes isCellEditable() already refuses a
    // new one.
    if (!on)
        closeOpenEditor();
}

void DbGrid::setGridReadOnly(bool on)
{
    m_readOnly = on;
    if (on)
        closeOpenEditor();
}

bool DbGrid::isCellEditable(int column) const
{
    // The grid-wide conditions come first, and each can refuse alone; the column and its field are
    // looked at only after them. The column number must be valid, as it is used unchecked below.
    if (!m_cellEditing || m_readOnly || !m_set || !m_set->isActive())
        return false;
    const GridColumn &declared = m_model->columns().at(column);
    const Field *field = m_model->field(column);
    // A column without a field has nowhere to write, so it is treated like a read-only one.
    if (!field || declared.readOnly || field->isReadOnly() || field->isCalculated())
        return false;
    // A key field takes typing only while its record is being inserted.
    return !field->isKeyField() || m_set->dsState() == RecordSet::State::Insert;
}

void DbGrid::refresh()
{
    // Has the model announce its columns again, then repaints the cells for anything drawn by
    // screen handlers.
    m_model->refreshColumns();
    viewport()->update();
}

}  // namespace frame
