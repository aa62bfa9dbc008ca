#pragma once

#include "frame/core/DataSource.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/GridColumn.h"

#include <QPointer>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <functional>
#include <utility>

namespace frame {

class DataSource;
class DbGridDelegate;
class DbGridModel;
class Field;
class RecordSet;
class CellEditor;

// What a draw-cell handler gets: the grid has already drawn the cell as usual.
struct DrawCellInfo
{
    QPainter *painter = nullptr;
    QRect rect;
    const GridColumn *column = nullptr;
    int row = 0;                  // visible row of the record set, 0-based
    QVariant value;               // the column's raw value in that row
    QStyleOptionViewItem option;  // state (selected, focus), palette, font
    // Raw value of another field in the painted row.
    std::function<QVariant(QStringView fieldName)> valueOf;
    // The background the cell has now (highlight when selected).
    QBrush background() const;
    // Clears the cell to that background.
    void fillBackground() const;
    // Draws `image` `left` pixels right of the cell's left edge, at its top, as wide as the
    // image and as high as the cell (check boxes, markers).
    void drawImage(const QPixmap &image, int left) const;
};

// The image with every pixel of `transparent` made see-through (images kept with an olive
// background).
QPixmap withTransparentColor(const QImage &image, const QColor &transparent);

// A data grid over the record set of a DataSource: one model, one delegate, columns
// declared as data. The record set's current row is the grid's current row; moving to
// another row posts a pending edit first (an untouched new row is cancelled) and a failed
// post keeps the row and its editor. Every call into screen code runs guarded.
class DbGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DbGrid(const QString &name, QWidget *parent = nullptr);
    ~DbGrid() override;

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_source; }
    RecordSet *recordSet() const;

    // Columns.
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const;
    int columnIndex(QStringView fieldName) const;  // -1 when absent (case-insensitive)
    const GridColumn *column(QStringView fieldName) const;
    Field *columnField(int column) const;
    void setColumnButtonStyle(QStringView fieldName, GridColumn::ButtonStyle style);
    void setColumnReadOnly(QStringView fieldName, bool readOnly);
    void setColumnVisible(QStringView fieldName, bool visible);
    void setColumnPickList(QStringView fieldName, const QStringList &items);
    void setColumnTitle(QStringView fieldName, const QString &title);
    // Widens every shown column to its title and the longest text of its rows as drawn
    // (never narrower than it is), for read-only lists whose texts must show whole.
    void fitColumnsToContents();

    // The selected column, by field name (empty when none).
    QString selectedField() const;
    int selectedIndex() const;
    void setSelectedField(QStringView fieldName);
    void setSelectedIndex(int column);
    // Shows a field a check refused: selects its column (committing an open editor) and
    // takes the focus when the grid is shown. The column left runs no exit handler, so the
    // refusal's message is the only one the user sees.
    void focusField(QStringView fieldName);

    // The cell editing switch: off, no cell opens an editor.
    bool cellEditing() const { return m_cellEditing; }
    void setCellEditing(bool on);
    // Grid-wide read-only: no editing, no Insert / Ctrl+Delete.
    bool isGridReadOnly() const { return m_readOnly; }
    void setGridReadOnly(bool on);
    // Whether a new row nobody touched is dropped when the focus leaves the grid (it is).
    bool cancelsUntouchedRowOnExit() const { return m_cancelOnExit; }
    void setCancelsUntouchedRowOnExit(bool on) { m_cancelOnExit = on; }

    // The open cell editor, if any.
    bool isEditorOpen() const;
    QString editorText() const;
    // The open editor's selection: its start and length ({0, 0} when none is open).
    std::pair<int, int> editorSelection() const;
    // Writes the open editor's text into its field; false (message shown) when refused.
    bool commitEditor();
    void cancelEditor();
    void openEditor();
    void refresh();

    // Screen events. A key-down handler consumes its key by setting it to 0; a key-press
    // handler discards its character by setting it to QChar() and may replace it.
    std::function<void()> OnColEnter;
    std::function<void()> OnColExit;
    std::function<void(const GridColumn &)> OnCellClick;
    std::function<void()> OnDblClick;
    std::function<void()> OnEditButtonClick;
    std::function<void(const DrawCellInfo &)> OnDrawColumnCell;
    std::function<void(int &key, Qt::KeyboardModifiers modifiers)> OnKeyDown;
    std::function<void(QChar &key)> OnKeyPress;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

Q_SIGNALS:
    void columnEntered();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class DbGridDelegate;

    // Keys of the grid and of its editor; true when handled here.
    bool handleKeyDown(QKeyEvent *event, bool inEditor);
    bool handleGridKey(int key, Qt::KeyboardModifiers modifiers, bool inEditor);
    // The key-press step on a typed character; false when it was discarded, else `text`
    // is what goes on (the screen may have replaced the character).
    bool filterCharacter(QKeyEvent *event, QString &text);
    bool isCharacterKey(QKeyEvent *event) const;
    void editorCreated(CellEditor *editor, const QModelIndex &index);
    void editorDestroyed();
    bool editorKeyEvent(QKeyEvent *event);
    void editorFocusLost(Qt::FocusReason reason);
    void editButtonClicked();
    void closeOpenEditor();
    void showButtonEditor();
    void leftGrid();
    bool focusIsInside() const;

    bool exitColumn();
    bool moveToColumn(int column);
    bool moveColumnBy(int step);
    int nextVisibleColumn(int from, int step) const;
    bool leaveRowTo(int visibleRow);
    bool finishPendingRow();
    bool ensureEditing();
    bool isEditingState() const;
    void insertRow();
    void deleteRow();
    void postRow();
    void cancelRow();

    void bindRecordSet();
    void syncFromRecordSet();
    void recordSetStateChanged();
    void updateHiddenColumns();
    void applyColumnWidths();
    bool isCellEditable(int column) const;
    bool writeField(Field &field, const QString &text);
    bool call(const QString &what, const std::function<void()> &fn);

    QPointer<DataSource> m_source;
    QPointer<RecordSet> m_set;
    DbGridModel *m_model = nullptr;
    DbGridDelegate *m_delegate = nullptr;
    QPointer<CellEditor> m_editor;
    int m_editorColumn = -1;
    QList<QMetaObject::Connection> m_setConnections;
    QList<QMetaObject::Connection> m_sourceConnections;
    int m_enteredColumn = -1;
    bool m_cellEditing = true;
    bool m_readOnly = false;
    bool m_cancelOnExit = true;
    bool m_syncing = false;
    bool m_forwarding = false;
    bool m_focusInside = false;
    bool m_leaving = false;
};

}  // namespace frame
