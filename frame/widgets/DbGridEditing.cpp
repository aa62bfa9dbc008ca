// The editing rules of DbGrid: keys, the cell editor, column and row moves.
#include "frame/widgets/DbGrid.h"

#include "frame/core/Field.h"
#include "frame/core/Interaction.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/CellEditor.h"
#include "frame/widgets/DbGridModel.h"
#include "frame/widgets/MaskEdit.h"

#include <QApplication>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace frame {

namespace {

// The character a key press types, as the screens' key handlers know it: control keys
// as their codes (Tab 9, Enter 13, Backspace 8, Esc 27, Ctrl+V 22).
QChar typedCharacter(const QKeyEvent *event)
{
    switch (event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return QChar(9);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return QChar(13);
        case Qt::Key_Backspace:
            return QChar(8);
        case Qt::Key_Escape:
            return QChar(27);
        default:
            break;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Ctrl+A gives 1 and Ctrl+Z gives 26. The named keys are matched first, so Ctrl+Backspace is
    // still 8.
    if (ctrl && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        return QChar(event->key() - Qt::Key_A + 1);
    const QString text = event->text();
    // Arrows, function keys and bare modifiers carry no text and give a null character, which
    // callers take as "not a character key".
    return text.isEmpty() ? QChar() : text.at(0);
}

}  // namespace

bool DbGrid::isCharacterKey(QKeyEvent *event) const
{
    return !typedCharacter(event).isNull();
}

// Runs OnKeyPress on the typed character. True lets the key go on, with text holding what to type;
// false means it must be swallowed, because the call failed or the handler set the character to
// null.
bool DbGrid::filterCharacter(QKeyEvent *event, QString &text)
{
    const QChar typed = typedCharacter(event);
    if (typed.isNull() || !OnKeyPress)
        return true;
    QChar key = typed;
    if (!call(u"OnKeyPress"_s, [&] { OnKeyPress(key); }))
        return false;
    if (key.isNull())
        return false;
    // Only a printable replacement changes the text: a handler turning "a" into "A" types "A",
    // while one turning Enter (13) into 9 leaves the original key to go on.
    if (key != typed && key.isPrint())
        text = QString(key);
    return true;
}

// Common first step for keys pressed in the grid and in its editor. The handler may set key to 0
// to swallow it. A different code only steers handleGridKey; if that declines, the caller goes on
// with the event and its original key.
bool DbGrid::handleKeyDown(QKeyEvent *event, bool inEditor)
{
    int key = event->key();
    if (OnKeyDown) {
        const bool ran = call(u"OnKeyDown"_s, [&] { OnKeyDown(key, event->modifiers()); });
        if (!ran || key == 0) {
            event->accept();
            return true;
        }
    }
    if (handleGridKey(key, event->modifiers(), inEditor)) {
        event->accept();
        return true;
    }
    return false;
}

bool DbGrid::handleGridKey(int key, Qt::KeyboardModifiers modifiers, bool inEditor)
{
    // Keys of the numeric pad carry an extra modifier, which would make the exact comparisons
    // below fail for its Insert and Delete.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (mods & (Qt::ControlModifier | Qt::AltModifier))
                return false;
            // Shift+Tab usually arrives as Backtab, but either form steps back. The result is
            // ignored and the key counts as used, so a refused move keeps the focus where it is.
            moveColumnBy(key == Qt::Key_Backtab || (mods & Qt::ShiftModifier) ? -1 : 1);
            return true;
        case Qt::Key_Insert:
            if (mods != Qt::NoModifier || m_readOnly)
                return false;
            insertRow();
            return true;
        case Qt::Key_Delete:
            if (mods != Qt::ControlModifier || m_readOnly)
                return false;
            deleteRow();
            return true;
        case Qt::Key_Escape:
            // Esc works in two stages: the first press drops the editor's text, the next one, with
            // no editor open, cancels the row.
            if (inEditor) {
                cancelEditor();
                return true;
            }
            if (!isEditingState())
                return false;
            cancelRow();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // This must come before the plain Enter case, which would otherwise take Ctrl+Enter
            // and just close the editor.
            if (inEditor && (mods & Qt::ControlModifier) && m_editor &&
                m_model->columns().at(m_editorColumn).hasEllipsis()) {
                editButtonClicked();
                return true;
            }
            if (inEditor) {
                // If the write fails the editor stays open with its text, and Enter is still used
                // up. After a good write the row remains pending; the next Enter, now outside the
                // editor, posts it.
                if (commitEditor())
                    closeOpenEditor();
                return true;
            }
            if (!isEditingState())
                return false;
            postRow();
            return true;
        case Qt::Key_Down:
            if (inEditor && (mods & Qt::AltModifier) && m_editor) {
                m_editor->showPickList();
                return true;
            }
            return false;
        default:
            return false;
    }
}

void DbGrid::keyPressEvent(QKeyEvent *event)
{
    if (handleKeyDown(event, false))
        return;
    QString text = event->text();
    // Esc has a character code too, but here it goes straight to the view without passing
    // OnKeyPress.
    if (!isCharacterKey(event) || event->key() == Qt::Key_Escape) {
        QTableView::keyPressEvent(event);
        return;
    }
    if (!filterCharacter(event, text)) {
        event->accept();
        return;
    }
    const QModelIndex index = currentIndex();
    const bool printable = !text.isEmpty() && text.at(0).isPrint();
    if (printable && (!index.isValid() || !isCellEditable(index.column()))) {
        // Typing into a cell that takes no typing is refused, not a search.
        event->accept();
        return;
    }
    if (text == event->text()) {
        QTableView::keyPressEvent(event);
        return;
    }
    // The base class handles the event before returning, so a local one is enough. Its accepted
    // state is copied back because Qt looks at the original event to decide whether the parent
    // gets the key.
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), text);
    QTableView::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

bool DbGrid::editorKeyEvent(QKeyEvent *event)
{
    // A replaced key sent below passes through the delegate's filter again. Without this check the
    // key handlers would run twice for one press.
    if (m_forwarding)
        return false;
    if (handleKeyDown(event, true))
        return true;
    if (!isCharacterKey(event))
        return false;
    QString text = event->text();
    if (!filterCharacter(event, text))
        return true;
    // The editor is tested again because the OnKeyPress handler may have closed it.
    if (text == event->text() || !m_editor)
        return false;
    m_forwarding = true;
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), text);
    // sendEvent returns only after the line edit has handled the key, so the flag covers exactly
    // that one event.
    QApplication::sendEvent(m_editor->lineEdit(), &replaced);
    m_forwarding = false;
    return true;
}

bool DbGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The view also calls edit() for triggers that are not enabled, such as a mere change of the
    // current cell. Those go to the base class, so that moving around does not put the record set
    // into its editing state.
    const bool opens = trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & trigger);
    if (!opens || state() == QAbstractItemView::EditingState || !index.isValid())
        return QTableView::edit(index, trigger, event);
    // The editor writes through fields, which act on the current record, so a cell of another row
    // must not open.
    if (!m_set || index.row() != m_set->currentIndex() || !isCellEditable(index.column()))
        return false;
    if (!ensureEditing())
        return false;
    return QTableView::edit(index, trigger, event);
}

bool DbGrid::ensureEditing()
{
    if (!m_set || !m_set->isActive())
        return false;
    // Typing into an empty list starts its first row.
    if (!isEditingState())
        call(u"edit"_s, [this] { m_set->editOrAppend(); });
    // The state is read again after the call, so a record set that did not enter editing is
    // reported as a failure and no editor opens.
    return isEditingState();
}

void DbGrid::openEditor()
{
    if (currentIndex().isValid())
        edit(currentIndex(), QAbstractItemView::AllEditTriggers, nullptr);
}

void DbGrid::editorCreated(CellEditor *editor, const QModelIndex &index)
{
    // The grid only borrows this pointer; editorDestroyed must clear it before the widget goes
    // away.
    m_editor = editor;
    m_editorColumn = index.column();
    connect(editor, &CellEditor::editButtonClicked, this, &DbGrid::editButtonClicked);
}

void DbGrid::editorDestroyed()
{
    m_editor = nullptr;
    m_editorColumn = -1;
}

bool DbGrid::isEditorOpen() const
{
    return m_editor != nullptr;
}

QString DbGrid::editorText() const
{
    return m_editor ? m_editor->shownText() : QString();
}

// Returns start and length. In "12345" with "34" selected the result is {2, 2}; with nothing
// selected and the cursor at the end it is {5, 0}.
std::pair<int, int> DbGrid::editorSelection() const
{
    if (!m_editor)
        return {0, 0};
    const QLineEdit *line = m_editor->lineEdit();
    if (!line->hasSelectedText())
        return {line->cursorPosition(), 0};
    return {line->selectionStart(), line->selectedText().size()};
}

bool DbGrid::writeField(Field &field, const QString &text)
{
    return call(u"setText"_s, [&] { field.setText(text); });
}

// True means nothing is left to write, which includes no editor and an untouched one. False means
// the text did not reach the field, and callers then stop their move, post or close so that it is
// not lost.
bool DbGrid::commitEditor()
{
    if (!m_editor || !m_editor->isModified())
        return true;
    Field *field = m_model->field(m_editorColumn);
    if (!field || !m_set || !ensureEditing())
        return false;
    if (!writeField(*field, m_editor->text())) {
        // The write can run field code that closes the editor, so the pointer is checked again
        // here and below.
        if (m_editor)
            m_editor->setFocus();
        return false;
    }
    if (m_editor)
        m_editor->setModified(false);
    return true;
}

// Closes without writing. Callers that want to keep the text call commitEditor first; cancelEditor
// and cancelRow rely on it being thrown away.
void DbGrid::closeOpenEditor()
{
    if (!m_editor)
        return;
    CellEditor *editor = m_editor;
    // Must be read before closing, which takes the focus away from the editor.
    const bool hadFocus = editor->isAncestorOf(QApplication::focusWidget());
    // Forgetting the editor first means that focus events raised while it closes find nothing to
    // commit or close a second time.
    editorDestroyed();
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (hadFocus)
        setFocus();
}

void DbGrid::cancelEditor()
{
    closeOpenEditor();
}

void DbGrid::editButtonClicked()
{
    // The text is written first, so the handler finds it in the field. A failed write stops the
    // click.
    if (!OnEditButtonClick || !commitEditor())
        return;
    call(u"OnEditButtonClick"_s, OnEditButtonClick);
}

// The order matters: OnColExit sees the field already written, and if its call fails the editor is
// still open in the old column.
bool DbGrid::exitColumn()
{
    if (!commitEditor())
        return false;
    if (OnColExit && !call(u"OnColExit"_s, OnColExit))
        return false;
    closeOpenEditor();
    return true;
}

bool DbGrid::moveToColumn(int column)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || column == current.column())
        return true;
    if (!exitColumn())
        return false;
    setCurrentIndex(m_model->index(current.row(), column));
    return true;
}

// The search starts one step beyond from, so -1 with step 1 begins at the first column and
// columnCount() with step -1 at the last.
int DbGrid::nextVisibleColumn(int from, int step) const
{
    for (int c = from + step; c >= 0 && c < m_model->columnCount(); c += step) {
        if (!isColumnHidden(c))
            return c;
    }
    return -1;
}

bool DbGrid::moveColumnBy(int step)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return false;
    const int next = nextVisibleColumn(current.column(), step);
    if (next >= 0)
        return moveToColumn(next);
    // Past the last column: the first one of the next row (and back the other way).
    const int row = current.row() + step;
    if (row < 0 || row >= m_model->rowCount())
        return false;
    // With four visible columns, Tab in column 3 of row 2 finds no next column, so the target is
    // row 3 and the search from -1 gives column 0.
    const int wrapped = nextVisibleColumn(step > 0 ? -1 : m_model->columnCount(), step);
    if (!exitColumn() || !leaveRowTo(row))
        return false;
    // The row is taken from the record set, since dropping an untouched new row may have moved the
    // target up by one.
    setCurrentIndex(m_model->index(m_set->currentIndex(), wrapped));
    return true;
}

// A new row nobody changed is cancelled; any other pending row is posted. False means the row is
// still pending and must not be left.
bool DbGrid::finishPendingRow()
{
    if (!isEditingState())
        return true;
    if (m_set->dsState() == RecordSet::State::Insert && !m_set->isModified())
        return call(u"cancel"_s, [this] { m_set->cancel(); });
    return call(u"post"_s, [this] { m_set->post(); });
}

// Moves the record set to another row after writing the editor and finishing the pending row. True
// means the set now stands on the wanted row, corrected for rows that vanished on the way. Callers
// must not move the view's current cell when it returns false.
bool DbGrid::leaveRowTo(int visibleRow)
{
    if (!m_set || visibleRow == m_set->currentIndex())
        return true;
    if (!commitEditor())
        return false;
    const int pending = m_set->currentIndex();
    const bool inserting = m_set->dsState() == RecordSet::State::Insert;
    const int countBefore = m_set->recordCount();
    if (!finishPendingRow())
        return false;  // the row stays in its editing state, with its editor
    closeOpenEditor();
    // A cancelled new row took its place in the list with it.
    if (inserting && m_set->recordCount() < countBefore && pending < visibleRow)
        --visibleRow;
    visibleRow = qBound(0, visibleRow, m_set->recordCount() - 1);
    if (visibleRow == m_set->currentIndex())
        return true;
    // Record numbers start at 1, so index 4 is record 5. The position is compared afterwards
    // because the call succeeding does not prove the set moved there.
    return call(u"setRecNo"_s, [&] { m_set->setRecNo(visibleRow + 1); }) &&
           m_set->currentIndex() == visibleRow;
}

QModelIndex DbGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    // The base class only computes the target here. The view moves to whatever is returned, so
    // returning the current index refuses the move.
    const QModelIndex target = QTableView::moveCursor(action, modifiers);
    if (!current.isValid() || !target.isValid())
        return target;
    if (target.column() != current.column() && !exitColumn())
        return current;
    if (target.row() != current.row() && !leaveRowTo(target.row()))
        return current;
    // The record set decides the row: after a cancelled insert it may differ from the one computed
    // above.
    if (m_set && target.row() != m_set->currentIndex())
        return m_model->index(m_set->currentIndex(), target.column());
    return target;
}

void DbGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const QModelIndex current = currentIndex();
    if (index.isValid() && current.isValid()) {
        // The old cell is left before the base class sees the press, because that call changes the
        // current cell. Swallowing the press on refusal keeps the view and the record set on the
        // same row.
        if (index.column() != current.column() && !exitColumn()) {
            event->accept();
            return;
        }
        if (index.row() != current.row() && !leaveRowTo(index.row())) {
            event->accept();
            return;
        }
    }
    QTableView::mousePressEvent(event);
    if (index.isValid() && OnCellClick && event->button() == Qt::LeftButton)
        call(u"OnCellClick"_s, [&] { OnCellClick(m_model->columns().at(index.column())); });
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // With a handler set, the base class is skipped, so a double click runs the handler and does
    // not open an editor.
    if (!OnDblClick) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    if (indexAt(event->position().toPoint()).isValid())
        call(u"OnDblClick"_s, OnDblClick);
    event->accept();
}

void DbGrid::insertRow()
{
    // The typed text and the pending row are settled before a new row starts; if either fails, no
    // row is added.
    if (!m_set || !m_set->isActive() || !commitEditor() || !finishPendingRow())
        return;
    closeOpenEditor();
    call(u"insert"_s, [this] {
        if (m_set->isEmpty())
            m_set->append();
        else
            m_set->insert();
    });
}

void DbGrid::deleteRow()
{
    if (!m_set || !m_set->isActive())
        return;
    // A row still being inserted is dropped without asking. This comes before the empty check, so
    // it applies whatever isEmpty() says.
    if (m_set->dsState() == RecordSet::State::Insert) {
        cancelRow();
        return;
    }
    if (m_set->isEmpty())
        return;
    if (!Interaction::instance().askYesNo(u"Confirma a exclusão do registro?"_s))
        return;
    // Closed only after the user agrees, so answering no leaves the editor and its text untouched.
    closeOpenEditor();
    call(u"remove"_s, [this] { m_set->remove(); });
}

void DbGrid::postRow()
{
    if (!commitEditor())
        return;
    // If posting fails the editor stays open for the user to correct the value.
    if (call(u"post"_s, [this] { m_set->post(); }))
        closeOpenEditor();
}

void DbGrid::cancelRow()
{
    // Closing first discards the typed text, so it cannot be written into the row while that is
    // being cancelled.
    closeOpenEditor();
    call(u"cancel"_s, [this] { m_set->cancel(); });
}

bool DbGrid::focusNextPrevChild(bool next)
{
    // Tab belongs to the grid's columns while the grid has the focus.
    if (hasFocus() || focusIsInside())
        return false;
    return QTableView::focusNextPrevChild(next);
}

bool DbGrid::focusIsInside() const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void DbGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // The flag makes OnEnter run once per visit: focus returning from the cell editor to the grid
    // is not a new entry. leftGrid clears it.
    if (!m_focusInside) {
        m_focusInside = true;
        if (OnEnter)
            call(u"OnEnter"_s, OnEnter);
    }
}

void DbGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    // A popup or a switch to another window is not leaving; the user comes back to the same cell.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    // Qt has already set the new focus widget when this event arrives, so focus passing to the
    // cell editor counts as inside.
    if (!focusIsInside())
        leftGrid();
}

// The line edit's focus loss does not reach the grid's focusOutEvent, so the delegate reports it
// here and the same rules apply.
void DbGrid::editorFocusLost(Qt::FocusReason reason)
{
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return;
    if (!focusIsInside())
        leftGrid();
}

// The focus went to another control: what was typed is written, and a new row nobody
// touched is dropped.
void DbGrid::leftGrid()
{
    // Committing or running OnExit can move the focus again; m_leaving stops that from starting a
    // second exit inside the first.
    if (m_leaving || !m_focusInside)
        return;
    m_leaving = true;
    m_focusInside = false;
    // A failed write leaves the editor open with its text, but the rest of the exit still runs.
    if (commitEditor())
        closeOpenEditor();
    // Other pending rows are left pending; nothing is posted here.
    if (m_cancelOnExit && m_set && m_set->dsState() == RecordSet::State::Insert &&
        !m_set->isModified())
        call(u"cancel"_s, [this] { m_set->cancel(); });
    if (OnExit)
        call(u"OnExit"_s, OnExit);
    m_leaving = false;
}

}  // namespace frame
