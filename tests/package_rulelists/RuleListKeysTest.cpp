/*
 * Presses navigation and editing keys in the groups' and the messages' grids and checks where the
 * screen ends up. One table covers leaving for another page, going up to the rule grid and keys
 * that must do nothing, each with the page, focus and server call expected. The other test types
 * into the key column of a stored group and then of a new one. Both begin with showRuleList, which
 * puts the wanted rule, page and grid in front.
 */
#include "RuleListsScreen.h"

using namespace Qt::StringLiterals;
using State = frame::RecordSet::State;

// The keys of the groups' and the messages' grids. A key that leaves for another page does
// so only when that page is enabled, and then runs its change step (which loads its list).
TEST_F(RuleListsScreenTest, TheKeysOfTheGroupsAndMessagesGrids)
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // A case whose pageAfter equals its page is one where the key must not leave. With a row being
    // inserted or edited, Ctrl+Left and Ctrl+Right have to stay and keep that row open.
    const struct
    {
        const char *name;
        QWidget *page;  // the grid's
        frame::DbGrid *grid;
        const char *rule;
        bool editing;  // a row is being inserted (groups) or edited (messages) first
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget *pageAfter;
        // Null means the focus is not compared, as in the cases that change page.
        QWidget *focusAfter;
        // Null means that no server call at all is expected.
        const char *loaded;  // the list the change step read, if any
    } cases[] = {
        {"groups Ctrl+Delete", form->tshGrupoFiscal, form->dbgGrupoFiscal, kGroupedRule, false,
         Qt::Key_Delete, ctrl, form->tshGrupoFiscal, form->dbgGrupoFiscal, nullptr},
        {"groups Alt+PageUp", form->tshGrupoFiscal, form->dbgGrupoFiscal, kGroupedRule, false,
         Qt::Key_PageUp, Qt::AltModifier, form->tshGrupoFiscal, form->dbgPadrao, nullptr},
        {"groups Ctrl+Left", form->tshGrupoFiscal, form->dbgGrupoFiscal, kGroupedRule, false,
         Qt::Key_Left, ctrl, form->tshCFOP, nullptr, "getPadraoCFOP"},
        {"groups Ctrl+Right", form->tshGrupoFiscal, form->dbgGrupoFiscal, kGroupedRule, false,
         Qt::Key_Right, ctrl, form->tshMensagem, nullptr, "getMensagemRegra"},
        {"groups Ctrl+Left inserting", form->tshGrupoFiscal, form->dbgGrupoFiscal, kGroupedRule,
         true, Qt::Key_Left, ctrl, form->tshGrupoFiscal, form->dbgGrupoFiscal, nullptr},
        {"groups Ctrl+Right inserting", form->tshGrupoFiscal, form->dbgGrupoFiscal, kGroupedRule,
         true, Qt::Key_Right, ctrl, form->tshGrupoFiscal, form->dbgGrupoFiscal, nullptr},
        {"messages Ctrl+Delete", form->tshMensagem, form->dbgMensagem, kSalesRule, false,
         Qt::Key_Delete, ctrl, form->tshMensagem, form->dbgMensagem, nullptr},
        {"messages Alt+PageUp", form->tshMensagem, form->dbgMensagem, kSalesRule, false,
         Qt::Key_PageUp, Qt::AltModifier, form->tshMensagem, form->dbgPadrao, nullptr},
        {"messages Ctrl+Left", form->tshMensagem, form->dbgMensagem, kSalesRule, false,
         Qt::Key_Left, ctrl, form->tshGrupoFiscal, nullptr, "getGrupoFiscRegra"},
        {"messages Ctrl+Left editing", form->tshMensagem, form->dbgMensagem, kSalesRule, true,
         Qt::Key_Left, ctrl, form->tshMensagem, form->dbgMensagem, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Cases without editing do not clear the log after this call, so it has to leave the log
        // empty for the exact comparison below.
        showRuleList(c.rule, c.page, c.grid);
        frame::RecordSet &list = *c.grid->recordSet();
        // On an empty list Ctrl+Delete would have nothing to delete, and the unchanged row count
        // would prove nothing.
        ASSERT_GT(list.recordCount(), 0);
        if (c.editing) {
            // The groups' grid starts a new row, the messages' grid edits the current one.
            press(c.grid == form->dbgGrupoFiscal ? form->mnuIncluir : form->mnuAlterar);
            ASSERT_NE(list.dsState(), State::Browse);
            // Starting the row may call the server, and that is not the key's doing.
            log.clear();
        }
        // Counted after the row was started, so an inserted row is part of the number that must
        // not change.
        const int rows = list.recordCount();
        const State stateBefore = list.dsState();
        press(c.key, c.modifiers);
        EXPECT_EQ(form->pgcDadosFiscais->activePage(), c.pageAfter);
        if (c.focusAfter) {
            EXPECT_EQ(QApplication::focusWidget(), c.focusAfter);
        }
        // The whole list of methods is compared, so a second load or a stray save would fail too.
        EXPECT_EQ(log.methods(),
                  c.loaded ? QStringList{QString::fromLatin1(c.loaded)} : QStringList());
        EXPECT_EQ(list.dsState(), stateBefore);
        EXPECT_EQ(list.recordCount(), rows);
        // A confirmation question would be recorded here, so Ctrl+Delete must not even ask.
        EXPECT_TRUE(interaction.texts().isEmpty());
        // A row still open is given up before the next case shows another list.
        if (list.dsState() != State::Browse) {
            c.grid->cancelEditor();
            list.cancel();
        }
    }
}

// Only a new row takes a code typed into the groups' key column; Tab and Enter still move.
TEST_F(RuleListsScreenTest, AStoredGroupsCodeTakesNoTyping)
{
    showRuleList(kGroupedRule, form->tshGrupoFiscal, form->dbgGrupoFiscal);
    frame::RecordSet &groups = *form->cdsGrupoFiscal;
    frame::DbGrid &grid = *form->dbgGrupoFiscal;
    ASSERT_EQ(grid.selectedField(), u"CDGRUPOFISC"_s);
    // 4 would become 004, a registered group this rule does not have, so the typing is ignored
    // because the row is stored and not because the code is bad.
    type(u"4"_s);
    EXPECT_EQ(groups.dsState(), State::Browse);
    EXPECT_FALSE(grid.isEditorOpen());
    EXPECT_EQ(text(groups, u"CDGRUPOFISC"), u"001"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(grid.selectedField(), u"DSGRUPOFISC"_s);

    press(Qt::Key_Insert);
    ASSERT_EQ(groups.dsState(), State::Insert);
    // The cursor stood on DSGRUPOFISC when Insert was pressed; Backtab makes sure the typing
    // starts in the key column.
    press(Qt::Key_Backtab);
    ASSERT_EQ(grid.selectedField(), u"CDGRUPOFISC"_s);
    type(u"4"_s);
    press(Qt::Key_Tab);
    // The same key now counts: leaving the column fits 4 to 004 and fills in the group's name.
    EXPECT_EQ(text(groups, u"CDGRUPOFISC"), u"004"_s);
    EXPECT_EQ(text(groups, u"DSGRUPOFISC"), u"Exportação"_s);
    EXPECT_TRUE(interaction.texts().isEmpty());
}
