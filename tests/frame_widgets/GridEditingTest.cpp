/*
 * Drives the data grid with simulated keys and focus changes and checks what reaches the record
 * set beneath it. A test picks a cell with the fixture's select(), sends input through type() and
 * key(), then compares the grid's selection and editor with the set's state, position and values.
 * The flow under test is that leaving a cell writes its text to the field and leaving a row posts
 * or drops it, while handlers may refuse or alter a step.
 */
#include "GridFixture.h"

#include "frame/core/MensErro.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

using State = frame::RecordSet::State;

// The fixture's grid in a shown window above a line edit that can take the focus from it;
// the grid goes back to the fixture when the window closes.
class GridBesideEdit
{
public:
    explicit GridBesideEdit(frame::DbGrid &grid)
        : m_grid(grid), m_layout(new QVBoxLayout(&m_window)), m_other(new QLineEdit(&m_window))
    {
        m_layout->addWidget(&grid);
        m_layout->addWidget(m_other);
        m_window.show();
        m_window.activateWindow();
    }
    ~GridBesideEdit()
    {
        // The fixture's unique_ptr owns the grid. Left as a child of m_window, it would be deleted
        // with the window and then again by the fixture.
        m_layout->removeWidget(&m_grid);
        m_grid.setParent(nullptr);
    }
    GridBesideEdit(const GridBesideEdit &) = delete;
    GridBesideEdit &operator=(const GridBesideEdit &) = delete;

    // Qt gives the keyboard focus only to widgets in the active window, so tests assert this
    // before moving the focus.
    bool isShownActive() { return QTest::qWaitForWindowActive(&m_window); }
    QLineEdit *other() const { return m_other; }

private:
    frame::DbGrid &m_grid;
    // Declared before the layout and the edit, which are built on it and which it deletes as their
    // parent.
    QWidget m_window;
    QVBoxLayout *m_layout;
    QLineEdit *m_other;
};

// The input conversion keeps the first letter in upper case, so "interestadual" is stored as "I"
// once Tab leaves the cell.
TEST_F(GridFixture, TypedCellWritesThroughInputConversionOnTab)
{
    select("TIPO", 1);
    type(u"interestadual"_s);
    EXPECT_TRUE(grid->isEditorOpen());
    EXPECT_EQ(set->dsState(), State::Edit);  // typing put the row into edit
    key(Qt::Key_Tab);
    EXPECT_EQ(value("TIPO"), u"I"_s);
    EXPECT_EQ(grid->selectedField(), u"VALOR"_s);
    EXPECT_FALSE(grid->isEditorOpen());

    key(Qt::Key_Backtab);
    EXPECT_EQ(grid->selectedField(), u"TIPO"_s);
}

// Row 0 is record 1. Down writes "Alice", posts it and moves to record 2, so the test returns to
// record 1 to read the value.
TEST_F(GridFixture, MovingToAnotherRowPostsTheEdit)
{
    select("NOME", 0);
    type(u"Alice"_s);
    key(Qt::Key_Down);
    EXPECT_EQ(set->recNo(), 2);
    EXPECT_EQ(set->dsState(), State::Browse);
    set->setRecNo(1);
    EXPECT_EQ(value("NOME"), u"Alice"_s);
    EXPECT_EQ(set->changeCount(), 1);
}

// The beforePost handler refuses the row, so Down must move neither the record nor the grid's row,
// and the typed text must still be in an open editor.
TEST_F(GridFixture, FailingPostKeepsTheRowAndItsEditor)
{
    set->events().beforePost = [](frame::RecordSet &) {
        frame::MensErro(u"Nome deve ser informado."_s, true);
    };
    select("NOME", 0);
    type(u"Alice"_s);
    key(Qt::Key_Down);
    EXPECT_EQ(set->recNo(), 1);
    EXPECT_EQ(set->dsState(), State::Edit);
    EXPECT_EQ(value("NOME"), u"Alice"_s);  // written before the post was tried
    ASSERT_TRUE(grid->isEditorOpen());
    EXPECT_EQ(grid->editorText(), u"Alice"_s);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_TRUE(ui.texts().contains(u"Nome deve ser informado."_s));
}

// The event list pins the order. The delete answered No adds nothing to it, so beforeDelete
// appears once for two Ctrl+Delete presses: the question has to come before the event.
TEST_F(GridFixture, InsertAndCtrlDeleteGoThroughTheRecordSetEvents)
{
    QStringList events;
    set->events().beforeInsert = [&](frame::RecordSet &) { events << u"beforeInsert"_s; };
    set->events().onNewRecord = [&](frame::RecordSet &s) {
        events << u"newRecord"_s;
        s.fieldByName(u"TIPO")->setAsString(u"E"_s);
    };
    set->events().beforeDelete = [&](frame::RecordSet &) { events << u"beforeDelete"_s; };
    set->events().afterDelete = [&](frame::RecordSet &) { events << u"afterDelete"_s; };

    select("NOME", 1);
    key(Qt::Key_Insert);
    EXPECT_EQ(set->dsState(), State::Insert);
    EXPECT_EQ(set->recordCount(), 4);
    EXPECT_EQ(set->recNo(), 2);  // before the row it was on
    EXPECT_EQ(cellAt(1, "TIPO"), u"Estadual"_s);
    key(Qt::Key_Escape);
    EXPECT_EQ(set->recordCount(), 3);

    ui.answerNo();
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(set->recordCount(), 3);
    ui.answerYes();
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(set->recordCount(), 2);
    EXPECT_EQ(events, (QStringList{u"beforeInsert"_s, u"newRecord"_s, u"beforeDelete"_s,
                                   u"afterDelete"_s}));
}

// Which cells take typing: a key field only while its row is being inserted, never a
// read-only field or column.
TEST_F(GridFixture, TypingIsRefusedWhereTheCellTakesNoInput)
{
    struct Case
    {
        const char *name;
        const char *field;
        bool inserting;
        bool fieldReadOnly;
        bool columnReadOnly;
        bool accepted;
    };
    const Case cases[] = {
        {"key field in an existing row", "CODIGO", false, false, false, false},
        {"key field in a new row", "CODIGO", true, false, false, true},
        {"read-only field", "NOME", false, true, false, false},
        {"read-only column", "NOME", true, false, true, false},
        {"plain field", "NOME", false, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the edit or new row left by the case before, so that each case starts from the
        // loaded rows.
        set->cancel();
        set->fieldByName(u"NOME")->setReadOnly(c.fieldReadOnly);
        grid->setColumnReadOnly(u"NOME", c.columnReadOnly);
        select(c.field, 0);
        if (c.inserting)
            key(Qt::Key_Insert);
        // Read after the insert, because a new row has its own starting value.
        const QString before = value(c.field);
        type(u"77"_s);
        key(Qt::Key_Tab);
        EXPECT_EQ(value(c.field) == u"77"_s, c.accepted) << qPrintable(value(c.field));
        if (!c.accepted) {
            EXPECT_EQ(value(c.field), before);
        }
        grid->setFocus();
    }
}

TEST_F(GridFixture, KeyHandlersConsumeOrReplaceKeys)
{
    // The key comes by reference: setting it to 0 consumes it, so Insert adds no row.
    grid->OnKeyDown = [](int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Insert)
            key = 0;
    };
    grid->OnKeyPress = [this](QChar &c) {
        if (grid->selectedField() != u"NOME"_s)
            return;
        if (c == u'x')
            c = QChar();
        else
            c = c.toUpper();
    };
    select("NOME", 0);
    key(Qt::Key_Insert);
    EXPECT_EQ(set->recordCount(), 3);
    EXPECT_EQ(set->dsState(), State::Browse);

    type(u"maxi"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(value("NOME"), u"MAI"_s);
}

// The first Insert makes four rows, and Up leaves the new one untouched, so three remain and the
// set is on Ana. The second new row has "Davi" typed into it, so Down posts it and four remain.
TEST_F(GridFixture, UntouchedNewRowIsDroppedOnLeavingItAndTouchedOneIsPosted)
{
    select("NOME", 1);
    key(Qt::Key_Insert);
    ASSERT_EQ(set->recordCount(), 4);
    key(Qt::Key_Up);
    EXPECT_EQ(set->recordCount(), 3);
    EXPECT_EQ(set->dsState(), State::Browse);
    EXPECT_EQ(set->recNo(), 1);
    EXPECT_EQ(value("NOME"), u"Ana"_s);

    key(Qt::Key_Insert);
    type(u"Davi"_s);
    key(Qt::Key_Down);
    EXPECT_EQ(set->recordCount(), 4);
    EXPECT_EQ(set->dsState(), State::Browse);
    EXPECT_TRUE(set->locate(u"NOME"_s, u"Davi"_s));
}

// An untouched new row goes away with the focus, while a typed one is written to its field but not
// posted. OnExit must count just the two departures, so opening the cell editor is no exit.
TEST_F(GridFixture, LeavingTheGridWritesTheEditorAndDropsAnUntouchedNewRow)
{
    GridBesideEdit window(*grid);
    ASSERT_TRUE(window.isShownActive());
    QLineEdit *other = window.other();
    int exits = 0;
    grid->OnExit = [&] { ++exits; };

    grid->setFocus();
    select("NOME", 0);
    key(Qt::Key_Insert);
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(set->recordCount(), 3);
    EXPECT_EQ(set->dsState(), State::Browse);

    grid->setFocus(Qt::MouseFocusReason);
    key(Qt::Key_Insert);
    type(u"Davi"_s);
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(set->dsState(), State::Insert);  // kept for the user to finish
    EXPECT_EQ(value("NOME"), u"Davi"_s);
    EXPECT_FALSE(grid->isEditorOpen());
    EXPECT_EQ(exits, 2);
}

TEST_F(GridFixture, AGridThatKeepsUntouchedRowsLeavesTheNewRowInInsert)
{
    GridBesideEdit window(*grid);
    ASSERT_TRUE(window.isShownActive());
    QLineEdit *other = window.other();
    grid->setCancelsUntouchedRowOnExit(false);

    grid->setFocus();
    select("NOME", 0);
    key(Qt::Key_Insert);
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(set->recordCount(), 4);
    EXPECT_EQ(set->dsState(), State::Insert);
}

// Return and Escape each take two steps, first the cell editor and then the row. "Cecilia"
// survives the last Escape because it was posted before "Ze" was typed.
TEST_F(GridFixture, EnterConfirmsAndEscCancelsTheRow)
{
    select("NOME", 2);
    type(u"Cecilia"_s);
    key(Qt::Key_Return);  // the cell
    EXPECT_EQ(set->dsState(), State::Edit);
    key(Qt::Key_Return);  // the row
    EXPECT_EQ(set->dsState(), State::Browse);
    EXPECT_EQ(value("NOME"), u"Cecilia"_s);

    type(u"Ze"_s);
    key(Qt::Key_Escape);  // the editor
    EXPECT_FALSE(grid->isEditorOpen());
    key(Qt::Key_Escape);  // the row
    EXPECT_EQ(set->dsState(), State::Browse);
    EXPECT_EQ(value("NOME"), u"Cecilia"_s);
}

TEST_F(GridFixture, ColumnExitThatFailsKeepsTheColumn)
{
    QStringList entered;
    grid->OnColEnter = [&] { entered << grid->selectedField(); };
    // Reads the field and not the editor, so it can refuse an empty name only if the grid writes
    // the cell before running this handler.
    grid->OnColExit = [this] {
        if (grid->selectedField() == u"NOME"_s && value("NOME").isEmpty())
            frame::MensErro(u"Nome deve ser informado."_s, true);
    };
    select("NOME", 0);
    entered.clear();
    // The space replaces "Ana" in the editor and Backspace removes it, which leaves the cell
    // empty.
    type(u" "_s);
    key(Qt::Key_Backspace);
    key(Qt::Key_Tab);
    EXPECT_EQ(grid->selectedField(), u"NOME"_s);
    EXPECT_TRUE(entered.isEmpty());
    type(u"Bia"_s);
    key(Qt::Key_Tab);
    EXPECT_EQ(grid->selectedField(), u"TIPO"_s);
    EXPECT_EQ(entered, QStringList{u"TIPO"_s});
}

// A refused field is shown by selecting its column: what was typed in the column left is
// kept, but that column's exit handler does not run (its message would come first).
TEST_F(GridFixture, FocusFieldSelectsTheColumnWithoutItsExitHandler)
{
    QStringList exited;
    grid->OnColExit = [&] { exited << grid->selectedField(); };
    select("NOME", 1);
    exited.clear();
    type(u"Beto"_s);
    grid->focusField(u"VALOR");
    EXPECT_EQ(grid->selectedField(), u"VALOR"_s);
    EXPECT_EQ(value("NOME"), u"Beto"_s);
    EXPECT_FALSE(grid->isEditorOpen());
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_TRUE(exited.isEmpty());
    grid->focusField(u"SEM_COLUNA");  // a field the grid does not show changes nothing
    EXPECT_EQ(grid->selectedField(), u"VALOR"_s);
    EXPECT_EQ(set->recNo(), 2);
}

}  // namespace
