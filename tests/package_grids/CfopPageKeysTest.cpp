/*
 * Sends keys and focus changes to the CFOP grids and checks which page, tab or record state
 * results. The cases of a test share one form, so each begins with showLevel, which returns to the
 * CFOP page, picks the level's tab and points grid and set at it. Keys go to whichever widget has
 * the focus, so the focus must be right before a key is sent. SetUp empties the three levels, so
 * the record counts start from zero.
 */
#include "CfopGridScreen.h"

using namespace Qt::StringLiterals;

// Ctrl+Right and Ctrl+Left walk the CFOP tabs; Shift+Right leaves for the fiscal groups from
// the default grid alone, and only while that page is enabled.
TEST_F(CfopGridScreenTest, PageKeysWalkTheCfopTabsAndLeaveForTheGroups)
{
    // The walk does not wrap: Ctrl+Left on the default tab and Ctrl+Right on the product tab stay
    // where they are.
    const struct
    {
        const char *name;
        Level from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool groupsEnabled;
        QWidget *dataPage;  // of pgcDadosFiscais, afterwards
        QWidget *cfopTab;   // of pgcCFOP, afterwards
    } cases[] = {
        {"default Ctrl+Right", Padrao, Qt::Key_Right, Qt::ControlModifier, false, form->tshCFOP,
         form->tshNCMCFOP},
        {"default Ctrl+Left", Padrao, Qt::Key_Left, Qt::ControlModifier, false, form->tshCFOP,
         form->tshPadraoCFOP},
        {"NCM Ctrl+Left", Ncm, Qt::Key_Left, Qt::ControlModifier, false, form->tshCFOP,
         form->tshPadraoCFOP},
        {"product Ctrl+Left", Produto, Qt::Key_Left, Qt::ControlModifier, false, form->tshCFOP,
         form->tshNCMCFOP},
        {"product Ctrl+Right", Produto, Qt::Key_Right, Qt::ControlModifier, false, form->tshCFOP,
         form->tshProdutoCFOP},
        {"default Shift+Right", Padrao, Qt::Key_Right, Qt::ShiftModifier, true,
         form->tshGrupoFiscal, form->tshPadraoCFOP},
        {"default Shift+Right, groups disabled", Padrao, Qt::Key_Right, Qt::ShiftModifier, false,
         form->tshCFOP, form->tshPadraoCFOP},
        {"NCM Shift+Right", Ncm, Qt::Key_Right, Qt::ShiftModifier, true, form->tshCFOP,
         form->tshNCMCFOP},
        {"product Shift+Right", Produto, Qt::Key_Right, Qt::ShiftModifier, true, form->tshCFOP,
         form->tshProdutoCFOP},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before the page is enabled or disabled: after the case that ends on the groups
        // page, this moves off it before the next case disables it.
        showLevel(c.from);
        form->pgcDadosFiscais->setPageEnabled(form->tshGrupoFiscal, c.groupsEnabled);
        press(c.key, c.modifiers);
        EXPECT_EQ(form->pgcDadosFiscais->activePage(), c.dataPage);
        EXPECT_EQ(form->pgcCFOP->activePage(), c.cfopTab);
        // The levels are empty here, so a key that started a new record would show up as "insert".
        EXPECT_EQ(set->state(), u"browse"_s);
    }
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

// Alt+PageUp goes back to the rules; Ctrl+Delete deletes nothing and asks nothing.
TEST_F(CfopGridScreenTest, AltPageUpLeavesForTheRulesAndCtrlDeleteIsSwallowed)
{
    addRecord(Padrao, "T");
    showLevel(Padrao);
    ASSERT_EQ(set->recordCount(), 1);
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(set->recordCount(), 1);
    EXPECT_EQ(set->state(), u"browse"_s);
    EXPECT_TRUE(interaction.entries(testsupport::ScriptedInteraction::Kind::Question).isEmpty());
    // Alt+PageUp must reach the CFOP grid, so Ctrl+Delete may not have moved the focus.
    ASSERT_EQ(QApplication::focusWidget(), grid);
    press(Qt::Key_PageUp, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->dbgPadrao);
    // Asks the database too, since the set's own count does not prove that the stored row
    // survived.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CFOPREGRAPADRAO WHERE CDREGRAFISC = '0000000005'"_s), 1);
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

// dbgCFOP keeps a new row, touched or not, when the focus leaves it; the other CFOP grids drop
// an untouched one and keep a touched one.
TEST_F(CfopGridScreenTest, OnlyTheProductGridKeepsAnUntouchedNewRowOnLeaving)
{
    const struct
    {
        Level level;
        bool touched;
        bool kept;
    } cases[] = {
        {Produto, false, true}, {Produto, true, true}, {Padrao, false, false},
        {Padrao, true, true},   {Ncm, false, false},   {Ncm, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(int(c.level)) + (c.touched ? " touched" : " untouched"));
        showLevel(c.level);
        form->sbtIncluirClick();
        ASSERT_EQ(set->state(), u"insert"_s);
        ASSERT_EQ(QApplication::focusWidget()->window(), form->window());
        if (c.touched)
            type('1');
        // Moves the focus to the rules grid, outside the CFOP grids, which is what makes the
        // level's grid keep or drop its row.
        form->dbgPadrao->setFocus();
        settle();
        EXPECT_EQ(set->state(), c.kept ? u"insert"_s : u"browse"_s);
        // A kept row counts although it is still being inserted, so the level holds 1 or 0.
        EXPECT_EQ(set->recordCount(), c.kept ? 1 : 0);
        if (c.touched) {
            // Leaving also writes the typed text to the field of the selected column.
            EXPECT_EQ(set->fieldByName(grid->selectedField())->asString(), u"1"_s);
        }
        // Drops a kept row, so that the next case on the same level starts empty again.
        if (set->state() != u"browse")
            set->cancel();
    }
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}
