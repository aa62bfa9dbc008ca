/*
 * Checks how the fiscal groups of a rule are inserted, searched, refused and deleted, on the
 * screen and on the server. SetUp shows the grouped rule, whose list starts as 001 and 003, which
 * leaves 002 and 004 free for the tests to add. The helpers press the toolbar buttons and judge
 * the outcome by the record set: a row that was accepted is back in Browse, a refused one stays in
 * Insert until cancelRow drops it. `interaction` and `log` collect messages and server calls, and
 * are cleared just before a step whose own effects are to be compared.
 */
#include "RuleListsScreen.h"

#include "frame/core/Query.h"

using namespace Qt::StringLiterals;
using Kind = testsupport::ScriptedInteraction::Kind;
using State = frame::RecordSet::State;

namespace {

const QString kNoGroups =
    u"Inclusão não permitida. Trata-se de uma regra fiscal que não utiliza grupo fiscal."_s;
const QString kLastGroup =
    u"Exclusão não permitida. Trata-se de uma regra fiscal que deve "
    u"possuir um ou mais grupos fiscais."_s;
const QString kRequired = u"Grupo Fiscal deve ser informado."_s;
const QString kUnknown = u"Grupo Fiscal não cadastrado."_s;
const QString kTwice = u"Grupo Fiscal já cadastrado para a respectiva regra fiscal."_s;
const QString kDeactivated = u"Atenção! Regra fiscal desativada."_s;

}  // namespace

class FiscalGroupsTest : public RuleListsScreenTest
{
protected:
    void SetUp() override
    {
        RuleListsScreenTest::SetUp();
        // A skip in the base SetUp returns from that function only. Without this check the lines
        // below would run on a form that may not exist and turn the skip into a failure.
        if (IsSkipped())
            return;
        ASSERT_TRUE(form);
        groups = form->cdsGrupoFiscal;
        grid = form->dbgGrupoFiscal;
        showRuleList(kGroupedRule, form->tshGrupoFiscal, grid);
        // The tests count on exactly these two groups, so different data stops them here and not
        // in a misleading later comparison.
        ASSERT_EQ(column(*groups, u"CDGRUPOFISC"), (QStringList{u"001"_s, u"003"_s}));
    }

    // A new row from the toolbar, its code typed into the key column.
    void startGroup(const QString &typed)
    {
        press(form->mnuIncluir);
        ASSERT_EQ(groups->dsState(), State::Insert);
        ASSERT_EQ(grid->selectedField(), u"CDGRUPOFISC"_s);
        type(typed);
    }
    // Confirmed from the toolbar; true when the row was accepted and saved.
    bool confirm()
    {
        press(form->mnuConfirmar);
        // A refusal leaves the row in Insert, so being back in Browse is the sign of a save.
        return groups->dsState() == State::Browse;
    }
    bool deleteCurrent()
    {
        const int before = groups->recordCount();
        // The answer is queued first, because the question comes up while the button press is
        // still running.
        interaction.answerButton(6);  // "Confirma a exclusão do registro?"
        press(form->mnuExcluir);
        return groups->recordCount() == before - 1;
    }
    void cancelRow()
    {
        // The cell editor is closed before its row goes, so no uncommitted text is left open over
        // a cancelled row.
        grid->cancelEditor();
        groups->cancel();
    }

    // Both pointers are borrowed from the form and set again by SetUp for each test.
    frame::RecordSet *groups = nullptr;
    frame::DbGrid *grid = nullptr;
};

// A rule that uses no fiscal group takes none, whichever way the row would be started.
TEST_F(FiscalGroupsTest, InsertingOnARuleWithoutGroupsIsRefusedAndShowsNoRow)
{
    // SetUp has shown the grouped rule; this switches to one whose list is empty.
    showRuleList(kSalesRule, form->tshGrupoFiscal, grid);
    ASSERT_TRUE(groups->isEmpty());
    const struct
    {
        const char *way;
        std::function<void()> start;
    } ways[] = {
        {"toolbar", [&] { press(form->mnuIncluir); }},
        {"Insert key", [&] { press(Qt::Key_Insert); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        interaction.clear();
        // Cleared for each way of starting, so that the empty log below proves this attempt sent
        // nothing to the server.
        log.clear();
        way.start();
        EXPECT_EQ(interaction.texts(), QStringList{kNoGroups});
        EXPECT_EQ(groups->dsState(), State::Browse);
        EXPECT_EQ(groups->recordCount(), 0);
        // The grid's model is checked besides the record set, since a row could linger on screen
        // after the insert was refused.
        EXPECT_EQ(grid->model()->rowCount(), 0);
        EXPECT_EQ(grid->column(u"CDGRUPOFISC")->buttonStyle, frame::GridColumn::ButtonStyle::None);
        EXPECT_TRUE(log.calls().isEmpty());
    }
}

// With two groups the first goes; the one left cannot.
TEST_F(FiscalGroupsTest, TheLastGroupOfARuleThatUsesGroupsCannotBeDeleted)
{
    EXPECT_TRUE(deleteCurrent()) << lastMessage().toStdString();
    EXPECT_EQ(storedGroups(), QStringList{u"003"_s});
    // The auxiliary list, which the duplicate check follows, has to lose the deleted group as
    // well.
    EXPECT_EQ(column(*form->cdsAuxGrupoFiscal, u"CDGRUPOFISC"), QStringList{u"003"_s});

    log.clear();
    interaction.clear();
    EXPECT_FALSE(deleteCurrent());
    EXPECT_EQ(lastMessage(), kLastGroup);
    EXPECT_EQ(column(*groups, u"CDGRUPOFISC"), QStringList{u"003"_s});
    // The refusal comes before anything is touched: no change is pending and no call was made.
    EXPECT_EQ(groups->changeCount(), 0);
    EXPECT_TRUE(log.calls().isEmpty());
    EXPECT_EQ(storedGroups(), QStringList{u"003"_s});
}

// The list of duplicates follows every save: a group saved a moment ago is refused, a
// group deleted a moment ago is taken again at once.
TEST_F(FiscalGroupsTest, TheDuplicatesAreTheGroupsAsLastSaved)
{
    startGroup(u"2"_s);
    ASSERT_TRUE(confirm()) << lastMessage().toStdString();
    EXPECT_EQ(text(*groups, u"CDGRUPOFISC"), u"002"_s);
    EXPECT_EQ(text(*groups, u"DSGRUPOFISC"), u"Consumidor final"_s);
    EXPECT_EQ(text(*groups, u"CDREGRAFISC"), QString::fromLatin1(kGroupedRule));
    EXPECT_EQ(log.methods(), QStringList{u"setGrupoFiscRegra"_s});
    EXPECT_EQ(storedGroups(), (QStringList{u"001"_s, u"002"_s, u"003"_s}));
    // The group just saved stands at the end, 001, 003, 002, while the stored list above comes in
    // code order.
    EXPECT_EQ(column(*form->cdsAuxGrupoFiscal, u"CDGRUPOFISC"),
              (QStringList{u"001"_s, u"003"_s, u"002"_s}));

    log.clear();
    interaction.clear();
    startGroup(u"002"_s);
    EXPECT_FALSE(confirm());
    EXPECT_EQ(lastMessage(), kTwice);
    EXPECT_EQ(groups->dsState(), State::Insert);
    EXPECT_TRUE(log.calls().isEmpty());
    // The refused row has to go before the cursor can move to another group.
    cancelRow();

    // deleteCurrent removes the row under the cursor, so the cursor is put on 001 first.
    ASSERT_TRUE(groups->locateValue(u"CDGRUPOFISC", u"001"_s));
    ASSERT_TRUE(deleteCurrent()) << lastMessage().toStdString();
    EXPECT_EQ(storedGroups(), (QStringList{u"002"_s, u"003"_s}));
    interaction.clear();
    // "1" is fitted to 001, the code deleted a moment ago, and is no longer taken for a duplicate.
    startGroup(u"1"_s);
    EXPECT_TRUE(confirm()) << lastMessage().toStdString();
    EXPECT_EQ(storedGroups(), (QStringList{u"001"_s, u"002"_s, u"003"_s}));
    EXPECT_EQ(groups->changeCount(), 0);
}

// The code typed is fitted to three digits and looked up: leaving its column checks it
// without demanding one, confirming demands one; a refusal keeps the cursor on it.
TEST_F(FiscalGroupsTest, TheTypedCodeIsCheckedOnLeavingItsColumnAndOnConfirm)
{
    // An empty code passes the column exit and is refused on confirm. "9" becomes 009, which is
    // not registered; "3" becomes 003, which the rule already has; "04" becomes 004, which is free
    // and saved, with the notice of the deactivated rule as its first text. The case that saves
    // stands last, so the others all start from 001 and 003.
    const struct
    {
        const char *typed;
        const char *fitted;
        QString onExit;  // "" when accepted
        bool saved;
        QString onConfirm;  // the first text shown
        const char *name;   // the registry's, when accepted
    } cases[] = {
        {"", "", QString(), false, kRequired, ""},
        {"9", "009", kUnknown, false, kUnknown, ""},
        {"3", "003", kTwice, false, kTwice, ""},
        {"04", "004", QString(), true, kDeactivated, "Exportação"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        interaction.clear();
        startGroup(QString::fromLatin1(c.typed));
        press(Qt::Key_Tab);
        EXPECT_EQ(interaction.texts(), c.onExit.isEmpty() ? QStringList() : QStringList{c.onExit});
        EXPECT_EQ(text(*groups, u"CDGRUPOFISC"), QString::fromLatin1(c.fitted));
        EXPECT_EQ(grid->selectedField(), c.onExit.isEmpty() ? u"DSGRUPOFISC"_s : u"CDGRUPOFISC"_s);
        EXPECT_EQ(text(*groups, u"DSGRUPOFISC"), QString::fromUtf8(c.name));

        // The exit's message is dropped, so the first text below is the one from confirming.
        interaction.clear();
        const bool saved = confirm();
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(interaction.texts().value(0), c.onConfirm);
        if (!saved) {
            EXPECT_EQ(grid->selectedField(), u"CDGRUPOFISC"_s);
            EXPECT_EQ(groups->dsState(), State::Insert);
            cancelRow();
        }
    }
    EXPECT_EQ(storedGroups(), (QStringList{u"001"_s, u"003"_s, u"004"_s}));
}

// The search lists every registered group; the one chosen fills the new row.
TEST_F(FiscalGroupsTest, TheSearchFillsTheNewRowWithTheChosenGroup)
{
    press(form->mnuIncluir);
    ASSERT_EQ(grid->column(u"CDGRUPOFISC")->buttonStyle, frame::GridColumn::ButtonStyle::Ellipsis);
    // A cancelled search is not an abort: the action ends normally and the new row stays open with
    // its code still empty.
    interaction.cancelPick();
    EXPECT_TRUE(act(grid->OnEditButtonClick));
    EXPECT_EQ(groups->dsState(), State::Insert);
    EXPECT_EQ(text(*groups, u"CDGRUPOFISC"), QString());

    // Rows count from 0, so row 3 is the fourth registered group, 004.
    interaction.chooseRow(3);
    EXPECT_TRUE(act(grid->OnEditButtonClick));
    const auto picks = interaction.entries(Kind::Pick);
    // The cancelled search is recorded as well, hence two picks.
    ASSERT_EQ(picks.size(), 2);
    EXPECT_EQ(picks.last().text, u"Grupo Fiscal"_s);
    EXPECT_EQ(column(form->qryGrupoFiscal->recordSet(), u"CDGRUPOFISC"),
              (QStringList{u"001"_s, u"002"_s, u"003"_s, u"004"_s}));
    // 001, 003 and the new row make three: the choice filled the open row and added no other.
    EXPECT_EQ(groups->recordCount(), 3);
    EXPECT_EQ(text(*groups, u"CDGRUPOFISC"), u"004"_s);
    EXPECT_EQ(text(*groups, u"DSGRUPOFISC"), u"Exportação"_s);
    EXPECT_TRUE(confirm()) << lastMessage().toStdString();
    EXPECT_EQ(storedGroups(), (QStringList{u"001"_s, u"003"_s, u"004"_s}));
    // The search button belongs to a new row and goes away once the row is saved.
    EXPECT_EQ(grid->column(u"CDGRUPOFISC")->buttonStyle, frame::GridColumn::ButtonStyle::None);
}

// A saved insert or delete makes the active rule inactive here, as the server stores it.
TEST_F(FiscalGroupsTest, EverySavedChangeShowsTheActiveRuleInactive)
{
    // The insert runs first and leaves three groups, so the deletion is not stopped by the rule
    // about the last one.
    const struct
    {
        const char *change;
        std::function<bool()> make;
    } changes[] = {
        {"insert",
         [&] {
             startGroup(u"2"_s);
             return confirm();
         }},
        {"delete", [&] { return deleteCurrent(); }},
    };
    for (const auto &change : changes) {
        SCOPED_TRACE(change.change);
        // Each change leaves the rule inactive, so it is set active again on the server before the
        // next one, and on the screen right after.
        exec(u"UPDATE REGRAFISCAL SET IDATIVREGRAFISC = 'S' WHERE CDREGRAFISC = '0000000002'"_s);
        {
            // As the server stores it: active again, with nothing to send.
            const frame::RecordSet::DetachedHandlers quiet(*form->cdsRegra);
            form->cdsRegra->edit();
            form->cdsRegra->fieldByName(u"IDATIVREGRAFISC")->setAsString(u"S"_s);
            form->cdsRegra->post();
            // Folds the edit into the loaded data. Otherwise it would stay pending and the change
            // count checked below would not be 0.
            form->cdsRegra->mergeChangeLog();
        }
        interaction.clear();
        ASSERT_TRUE(change.make()) << lastMessage().toStdString();
        // Deleting also asks for confirmation, so the notice is counted among the texts and not
        // compared with the whole list.
        EXPECT_EQ(interaction.texts().filter(kDeactivated).size(), 1);
        EXPECT_EQ(text(*form->cdsRegra, u"IDATIVREGRAFISC"), u"N"_s);
        EXPECT_EQ(form->cdsRegra->changeCount(), 0);
        EXPECT_EQ(storedActive(kGroupedRule), u"N"_s);
    }
}
