/*
 * Sends real key and mouse events to the rule grid and compares what the screen's record set shows
 * with what an open cell holds and what the server has stored. A test gets its row from moveToRule
 * (a stored rule) or startNewRule (an unsaved one), puts the focus on the grid, selects a column
 * and then sends the input. Where a dialog is expected, its answer is queued on `interaction`
 * before the input that raises it. The texts recorded there then show what the user was asked or
 * told.
 */
#include "RuleScreen.h"

#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/PageControl.h"
#include "rules/Cli_vtr80900.h"
#include "rules/TfrmParamFiscCent.h"

#include <QApplication>
#include <QTest>

using Kind = testsupport::ScriptedInteraction::Kind;

namespace {

// Each key to whatever holds the focus then: the first typed key opens the cell editor.
void type(const QString &keys)
{
    for (const QChar c : keys)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

QPoint cellCenter(frame::DbGrid *grid, const char *fieldName)
{
    // The point is in viewport coordinates, so a click at it has to be sent to the grid's
    // viewport(), not to the grid.
    const int column = grid->columnIndex(QString::fromLatin1(fieldName));
    // recNo counts from 1 and model rows from 0: record 1 is row 0.
    const QModelIndex index = grid->model()->index(grid->recordSet()->recNo() - 1, column);
    // Scrolling comes first, because the rectangle of a cell outside the visible area gives a
    // point no click can reach.
    grid->scrollTo(index);
    return grid->visualRect(index).center();
}

}  // namespace

TEST_F(RuleScreenTest, KeyFieldsOfAStoredRuleIgnoreTypingWhileANewRuleTakesIt)
{
    frame::DbGrid *grid = form->dbgPadrao;
    // The predicate accepts whatever it gets, so the screen stops on the first stored rule.
    moveToRule([](const QString &) { return true; });
    const QString code = field("CDREGRAFISC");
    const QString group = field("CDGRUPIMPOSTO");
    grid->setFocus();
    for (const char *key : {"CDREGRAFISC", "CDGRUPIMPOSTO"}) {
        SCOPED_TRACE(key);
        grid->setSelectedField(QString::fromLatin1(key));
        type(QStringLiteral("77"));
        // Return goes to whatever has the focus, so a cell editor that had wrongly opened would
        // get it too and its text could reach the field compared below.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    EXPECT_EQ(field("CDREGRAFISC"), code);
    EXPECT_EQ(field("CDGRUPIMPOSTO"), group);
    EXPECT_EQ(form->cdsRegra->state(), QStringLiteral("browse"));

    // A null code makes startNewRule leave CDREGRAFISC alone, so the typing below is what fills
    // the cell.
    startNewRule(QString());
    grid->setFocus();
    grid->setSelectedField(u"CDREGRAFISC");
    type(QStringLiteral("77"));
    ASSERT_TRUE(QTest::qWaitFor([grid] { return grid->isEditorOpen(); }));
    EXPECT_TRUE(grid->editorText().contains(QStringLiteral("77")))
        << grid->editorText().toStdString();
}

TEST_F(RuleScreenTest, ClickingUtilizaGrupoFiscalOfAnActiveRuleAsksAndNoKeepsTheEdit)
{
    const QString code = moveToRule([&](const QString &c) { return isActive(c); });
    ASSERT_FALSE(code.isEmpty()) << "the demo data has an active rule";
    const QString before = field("IDUTGRUPOFISCAL");
    // Queued before the click, because the question is raised while the click is being handled.
    interaction.answerButton(7);  // no
    QTest::mouseClick(form->dbgPadrao->viewport(), Qt::LeftButton, {},
                      cellCenter(form->dbgPadrao, "IDUTGRUPOFISCAL"));
    EXPECT_EQ(interaction.texts(), QStringList{text("CONF_RegraInativa")});
    EXPECT_EQ(form->cdsRegra->state(), QStringLiteral("edit"));
    EXPECT_NE(field("IDUTGRUPOFISCAL"), before);
    // After the "no" the new value lives in the row being edited alone: the server keeps the old
    // one, and the change count stays 0 because nothing was posted.
    EXPECT_EQ(storedField(code, QStringLiteral("IDUTGRUPOFISCAL")), before);
    EXPECT_EQ(form->cdsRegra->changeCount(), 0);
}

TEST_F(RuleScreenTest, SpaceOnAtivaDeactivatesAnActiveRuleAndPutsItUnderControl)
{
    const QString code = moveToRule([&](const QString &c) { return isActive(c); });
    ASSERT_FALSE(code.isEmpty());
    form->dbgPadrao->setFocus();
    form->dbgPadrao->setSelectedField(u"IDATIVREGRAFISC");
    QTest::keyClick(form->dbgPadrao, Qt::Key_Space);
    EXPECT_EQ(field("IDATIVREGRAFISC"), QStringLiteral("N"));
    // The test posts nothing itself, so finding "N" on the server shows that the key press also
    // saved the change.
    EXPECT_EQ(storedField(code, QStringLiteral("IDATIVREGRAFISC")), QStringLiteral("N"));
    EXPECT_EQ(Cli_vtr80900::unit().stControlaAtivacao, QStringLiteral("S"));
    EXPECT_EQ(Cli_vtr80900::unit().stRegraControlada, code);
    // A second space on the now inactive rule does not activate it.
    QTest::keyClick(form->dbgPadrao, Qt::Key_Space);
    EXPECT_EQ(field("IDATIVREGRAFISC"), QStringLiteral("N"));
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

TEST_F(RuleScreenTest, TheGroupSearchFillsCodeAndNameOfTheChosenGroup)
{
    startNewRule(QString());
    // startNewRule has already put a group in the row. It is emptied so that a match below can
    // come from the search alone.
    form->cdsRegra->setFieldText(QStringLiteral("CDGRUPIMPOSTO"), QString());
    form->dbgPadrao->setFocus();
    form->dbgPadrao->setSelectedField(u"CDGRUPIMPOSTO");
    interaction.chooseRow(0);
    ASSERT_TRUE(act([&] { form->dbgPadrao->OnEditButtonClick(); }));
    const auto picks = interaction.entries(Kind::Pick);
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks.front().text, text("GrupoImp"));
    // Row 0 was chosen in the search, so the list is put on its first record to compare code and
    // name with the same group.
    form->cdsAgrupImpostos->first();
    EXPECT_EQ(field("CDGRUPIMPOSTO"),
              form->cdsAgrupImpostos->fieldText(QStringLiteral("CDGRUPIMPOSTO")));
    EXPECT_EQ(field("NMGRUPIMPOSTO"),
              form->cdsAgrupImpostos->fieldText(QStringLiteral("NMGRUPIMPOSTO")));
    // Guards the two comparisons above, which would also hold between empty texts if the list had
    // no record.
    EXPECT_GT(form->cdsAgrupImpostos->recordCount(), 0);
}

TEST_F(RuleScreenTest, AltPageDownGoesToTheGridOfTheVisibleLowerPage)
{
    // The lower page is set before the key is pressed, since the target grid depends on which page
    // is visible.
    form->pgcDadosFiscais->setActivePage(form->tshGrupoFiscal);
    form->dbgPadrao->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->dbgPadrao->hasFocus(); }));
    QTest::keyClick(form->dbgPadrao, Qt::Key_PageDown, Qt::AltModifier);
    EXPECT_TRUE(form->dbgGrupoFiscal->hasFocus());
}

// Rule codes are digits, as tax codes are: a letter typed into the code cell is left out,
// and the column exit fits what remains.
TEST_F(RuleScreenTest, TheCodeCellOfANewRuleTakesDigitsOnly)
{
    frame::DbGrid *grid = form->dbgPadrao;
    struct Case
    {
        const char *typed;
        const char *editor;  // what the open cell shows, blanks left out
        const char *stored;  // after the column exit
    };
    // In "4x2" the letter is dropped, the cell shows 42 and leaving the column pads it to ten
    // digits, 0000000042. With "x" nothing remains, and an empty code stays empty instead of
    // becoming ten zeros.
    const Case cases[] = {
        {"4x2", "42", "0000000042"},
        {"7a-b8.9", "789", "0000000789"},
        {"x", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        interaction.clear();
        startNewRule(QString());
        // The cell starts empty, so the editor's text consists of this case's typing and nothing
        // else.
        form->cdsRegra->setFieldText(QStringLiteral("CDREGRAFISC"), QString());
        grid->setFocus();
        grid->setSelectedField(u"CDREGRAFISC");
        grid->openEditor();
        ASSERT_TRUE(QTest::qWaitFor([grid] { return grid->isEditorOpen(); }));
        type(QString::fromLatin1(c.typed));
        EXPECT_EQ(grid->editorText().trimmed(), QString::fromLatin1(c.editor));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(field("CDREGRAFISC"), QString::fromLatin1(c.stored));
        EXPECT_EQ(grid->selectedField(), QStringLiteral("NMREGRAFISC"));
        EXPECT_TRUE(interaction.texts().isEmpty()) << interaction.texts().join(u'\n').toStdString();
        // Gives up the unsaved row, so that the next case appends from a clean state.
        form->cdsRegra->cancel();
    }
}
