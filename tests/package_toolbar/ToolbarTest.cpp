/*
 * Checks what the toolbar's handlers do to the list in focus: the record state, the questions
 * asked and the server calls made. Each test picks a page and grid, clears the call log so that
 * only the step under test is recorded, runs the handler or its menu action, and compares the log
 * and the record set. Answers to questions must be queued before the handler runs. The tests start
 * on rule 0000000001 and move to another where the list needs it.
 */
#include "ToolbarScreen.h"

#include "frame/core/Dispatch.h"
#include "rules/Cli_vtr80907.h"
#include "rules/TfrmFiltroRegraFiscal.h"

#include <functional>

using namespace Qt::StringLiterals;
using Kind = testsupport::ScriptedInteraction::Kind;
using State = frame::RecordSet::State;
using ButtonStyle = frame::GridColumn::ButtonStyle;

namespace {

class ToolbarTest : public ToolbarScreenTest
{
protected:
    void SetUp() override
    {
        ToolbarScreenTest::SetUp();
        // A failed assertion in the base SetUp() returns only from that function, so the form is
        // checked again before locateRule() uses it.
        ASSERT_TRUE(form);
        locateRule("0000000001");
    }

    // Gathers two kinds of prompt, questions first and then message boxes, so the order across
    // kinds is not the order in which they were shown.
    QStringList questions() const
    {
        QStringList texts;
        for (const auto &entry : interaction.entries(Kind::Question))
            texts << entry.text;
        for (const auto &entry : interaction.entries(Kind::MsgBox))
            texts << entry.text;
        return texts;
    }

    ButtonStyle buttonOf(frame::DbGrid *grid, const char16_t *field) const
    {
        const frame::GridColumn *column = grid->column(field);
        EXPECT_NE(column, nullptr);
        // A missing column is recorded as a failure, and Auto only lets the test go on without a
        // null access.
        return column ? column->buttonStyle : ButtonStyle::Auto;
    }

    QString rule() const { return form->cdsRegra->fieldText(u"CDREGRAFISC"_s); }
};

}  // namespace

TEST_F(ToolbarTest, InsertOnTheGroupsPageWhileInsertingDoesNothing)
{
    locateRule("0000000002");  // only a rule that uses fiscal groups takes one
    show(form->pgcDadosFiscais, form->tshGrupoFiscal);
    focus(form->dbgGrupoFiscal);
    frame::RecordSet *groups = form->cdsGrupoFiscal;
    const int before = groups->recordCount();
    // The key column has its button only while a new group is inserted: None here, Ellipsis during
    // the insert, None again after the cancel.
    EXPECT_EQ(buttonOf(form->dbgGrupoFiscal, u"CDGRUPOFISC"), ButtonStyle::None);
    log.clear();
    form->sbtIncluirClick();
    ASSERT_EQ(groups->dsState(), State::Insert);
    // The new row counts before it is saved, so a second insert that took effect would show as
    // before + 2.
    EXPECT_EQ(groups->recordCount(), before + 1);
    EXPECT_EQ(buttonOf(form->dbgGrupoFiscal, u"CDGRUPOFISC"), ButtonStyle::Ellipsis);
    // The key field takes the cursor.
    EXPECT_EQ(form->dbgGrupoFiscal->currentIndex().column(), 0);

    // Calls the handler directly, because the insert action is disabled during an insert and
    // triggering it would do nothing.
    form->sbtIncluirClick();
    EXPECT_EQ(groups->dsState(), State::Insert);
    EXPECT_EQ(groups->recordCount(), before + 1);
    EXPECT_TRUE(log.calls().isEmpty());
    groups->cancel();
    EXPECT_EQ(buttonOf(form->dbgGrupoFiscal, u"CDGRUPOFISC"), ButtonStyle::None);
}

TEST_F(ToolbarTest, CancelOnTheGroupsPageAsksAndChangesNothingWhenNothingIsEdited)
{
    locateRule("0000000002");  // has groups
    show(form->pgcDadosFiscais, form->tshGrupoFiscal);
    focus(form->dbgGrupoFiscal);
    frame::RecordSet *groups = form->cdsGrupoFiscal;
    ASSERT_GT(groups->recordCount(), 0);
    const int before = groups->recordCount();
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        // Entries pile up across rounds, so they are cleared to leave exactly one question per
        // answer.
        interaction.clear();
        log.clear();
        // Here 6 stands for yes and 7 for no, and the tests below use the same values.
        interaction.answerButton(yes ? 6 : 7);
        form->sbtCancelarClick();
        EXPECT_EQ(questions(), QStringList{u"Deseja cancelar as alterações?"_s});
        EXPECT_EQ(groups->dsState(), State::Browse);
        EXPECT_EQ(groups->recordCount(), before);
        EXPECT_TRUE(log.calls().isEmpty());
        // No answer left over means that the question really took the queued one.
        EXPECT_EQ(interaction.pendingAnswers(), 0);
    }
}

TEST_F(ToolbarTest, CancelOnTheDefaultTaxDetailsAsksOnlyWhileEditingAndThenReloads)
{
    show(form->pgcImposto, form->tshImpostoPadrao);
    focus(form->dbgImpostoPadrao);
    frame::RecordSet *details = form->cdsImpostoPadrao;
    ASSERT_GT(details->recordCount(), 0);
    log.clear();
    // With nothing in edit and no answer queued, the handler must return without asking or calling
    // the server.
    form->sbtCancelarClick();
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_TRUE(log.calls().isEmpty());

    form->sbtAlterarClick();
    ASSERT_EQ(details->dsState(), State::Edit);
    interaction.answerButton(6);
    form->sbtCancelarClick();
    EXPECT_EQ(questions(), QStringList{u"Deseja cancelar as alterações?"_s});
    EXPECT_EQ(details->dsState(), State::Browse);
    // Exactly one call is allowed: the cancel reloads this list alone, with the current rule as
    // its only argument here.
    ASSERT_EQ(log.methods(), QStringList{u"getImpostoPadrao"_s});
    EXPECT_EQ(log.firstArgs(u"getImpostoPadrao"_s), QStringList{rule()});
    // The PMC columns follow the row the reload left current.
    const bool pmc = details->fieldText(u"IDPMCBASECA"_s) == u"S"_s;
    EXPECT_EQ(buttonOf(form->dbgImpostoPadrao, u"IDCONSMVAPMC"),
              pmc ? ButtonStyle::Auto : ButtonStyle::None);
    EXPECT_EQ(buttonOf(form->dbgImpostoPadrao, u"IDCONSCOMPBCPMC"),
              pmc ? ButtonStyle::Auto : ButtonStyle::None);
}

TEST_F(ToolbarTest, FindOnTheNcmCfopPageSearchesThatList)
{
    show(form->pgcDadosFiscais, form->tshCFOP);
    show(form->pgcCFOP, form->tshNCMCFOP);
    focus(form->dbgNCMCFOP);
    frame::RecordSet *ncm = form->cdsNCMCFOP;
    ASSERT_GT(ncm->recordCount(), 0);
    const int last = ncm->recordCount() - 1;
    // Choosing the last row makes the move visible whenever the list has more than one.
    interaction.chooseRow(last);
    form->mnuProcurar->trigger();
    const auto finds = interaction.entries(Kind::Find);
    ASSERT_EQ(finds.size(), 1);
    // The entry carries the record set's name, which tells that the list in focus was searched and
    // not the rules.
    EXPECT_EQ(finds.first().text, u"cdsNCMCFOP"_s);
    EXPECT_EQ(ncm->currentIndex(), last);
}

TEST_F(ToolbarTest, DeleteOnALowerListAsksTheStandardQuestionFirst)
{
    show(form->pgcDadosFiscais, form->tshMensagem);
    focus(form->dbgMensagem);
    const int before = form->cdsMensagemRegra->recordCount();
    ASSERT_GT(before, 0);
    log.clear();
    // Answering no must leave the row in place and the server uncalled, which shows that the
    // question comes before any deletion.
    interaction.answerButton(7);
    form->mnuExcluir->trigger();
    EXPECT_EQ(questions(), QStringList{u"Confirma a exclusão do registro?"_s});
    EXPECT_EQ(form->cdsMensagemRegra->recordCount(), before);
    EXPECT_TRUE(log.calls().isEmpty());
}

TEST_F(ToolbarTest, RefreshWithTheFocusOnRulesRunsTheFilterAgain)
{
    TfrmFiltroRegraFiscal *filter = Cli_vtr80907::unit().frmFiltroRegraFiscal;
    ASSERT_TRUE(filter);
    const int all = form->cdsRegra->recordCount();
    // Only the code box is changed and nothing is confirmed, so the narrower list can come only
    // from the refresh reading the box.
    filter->edtCdImposto->setValue(u"09"_s);  // only the service rule has ISS
    focus(form->dbgPadrao);
    log.clear();
    form->mnuVerificar->trigger();
    // The filter's four loads in their order, with the rule list's own loads in between.
    const QStringList methods = log.methods();
    // Each search starts just after the previous hit, so other calls may lie between. Hits at 0,
    // 1, 3 and 4 pass, while a method that is missing or comes too early gives -1 and fails.
    qsizetype at = -1;
    for (const QString &method :
         {u"getParametros"_s, u"getCFOPPadrao"_s, u"GetRegra"_s, u"getParamCST"_s}) {
        const qsizetype next = methods.indexOf(method, at + 1);
        EXPECT_GT(next, at) << method.toStdString();
        at = next;
    }
    ASSERT_EQ(methods.value(0), u"getParametros"_s);
    EXPECT_EQ(log.calls().at(methods.indexOf(u"GetRegra"_s)).args.value(1).toString(), u"09"_s);
    EXPECT_LT(form->cdsRegra->recordCount(), all);
    EXPECT_EQ(rule(), u"0000000003"_s);
    EXPECT_EQ(interaction.busyDepth(), 0);
    // An entry here shows that the busy state was raised, and the depth of 0 above shows that it
    // was released.
    EXPECT_FALSE(interaction.entries(Kind::BusyOn).isEmpty());
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

TEST_F(ToolbarTest, RefreshElsewhereReloadsTheVisibleList)
{
    TfrmParamFiscCent *f = form;
    struct Case
    {
        QWidget *page;
        frame::PageControl *inner;
        QWidget *sub;
        frame::DbGrid *grid;
        const char16_t *method;
        // Also locates the origin, which is the last argument: index 2 for getImpostoPadrao with 3
        // arguments, index 3 for getImpostoNCM with 4.
        int argCount;
        bool ofTheTax;  // (rule, tax, ..., origin of the current tax)
    };
    const Case cases[] = {
        {f->tshGrupoFiscal, nullptr, nullptr, f->dbgGrupoFiscal, u"getGrupoFiscRegra", 1, false},
        {f->tshMensagem, nullptr, nullptr, f->dbgMensagem, u"getMensagemRegra", 1, false},
        {f->tshCFOP, f->pgcCFOP, f->tshPadraoCFOP, f->dbgPadraoCFOP, u"getPadraoCFOP", 1, false},
        {f->tshCFOP, f->pgcCFOP, f->tshNCMCFOP, f->dbgNCMCFOP, u"getNCMCFOP", 2, false},
        {f->tshCFOP, f->pgcCFOP, f->tshProdutoCFOP, f->dbgCFOP, u"getCFOP", 2, false},
        {f->tshImpostoPrincipal, f->pgcImposto, f->tshImposto, f->dbgImposto, u"getImpostos", 4,
         false},
        {f->tshImpostoPrincipal, f->pgcImposto, f->tshImpostoPadrao, f->dbgImpostoPadrao,
         u"getImpostoPadrao", 3, true},
        {f->tshImpostoPrincipal, f->pgcImposto, f->tshNCM, f->dbgNCM, u"getImpostoNCM", 4, true},
        {f->tshImpostoPrincipal, f->pgcImposto, f->tshImpostoProduto, f->dbgImpostoProduto,
         u"getImpostoProduto", 4, true},
    };
    for (const Case &c : cases) {
        const QString method = QString::fromUtf16(c.method);
        SCOPED_TRACE(method.toStdString());
        show(f->pgcDadosFiscais, c.page);
        if (c.inner)
            show(c.inner, c.sub);
        focus(c.grid);
        // Changing pages may load lists too, so the log is cleared after the moves and just before
        // the refresh.
        log.clear();
        // The handler itself: on an empty list the button is off, the reload is the same.
        frame::guarded(u"sbtVerificarClick"_s, [f] { f->sbtVerificarClick(); });
        ASSERT_FALSE(log.calls().isEmpty());
        // Only the first call is compared, which leaves room for further loads that follow the
        // reload.
        const CallLog::Call &call = log.calls().first();
        EXPECT_EQ(call.method, method);
        EXPECT_EQ(call.args.size(), c.argCount);
        EXPECT_EQ(call.args.value(0).toString(), rule());
        if (c.ofTheTax) {
            EXPECT_EQ(call.args.value(1).toString(), f->cdsImposto->fieldText(u"CDIMPOSTO"_s));
            // The stored origin ("N"), not the text the grid shows for it.
            EXPECT_EQ(call.args.value(c.argCount - 1).toString(),
                      f->cdsImposto->fieldValue(u"IDORIGEMPRODIMP"_s).toString());
        }
        EXPECT_EQ(interaction.busyDepth(), 0);
    }
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

TEST_F(ToolbarTest, InsertOnTheRulesShowsTheTaxListFirst)
{
    // Starts on another page so that the switch to the tax list can be seen.
    show(form->pgcDadosFiscais, form->tshMensagem);
    focus(form->dbgPadrao);
    form->mnuIncluir->trigger();
    EXPECT_EQ(form->cdsRegra->dsState(), State::Insert);
    EXPECT_EQ(form->pgcDadosFiscais->activePage(), form->tshImpostoPrincipal);
    EXPECT_EQ(form->pgcImposto->activePage(), form->tshImposto);
    // ... and then, with a rule being written, no lower page is reachable.
    EXPECT_FALSE(form->pgcDadosFiscais->isPageEnabled(form->tshImpostoPrincipal));
}
