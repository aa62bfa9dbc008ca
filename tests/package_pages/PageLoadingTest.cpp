/*
 * Checks which server calls the main screen sends when the user changes rule or page, and what its
 * lists hold afterwards. The fixture opens the screen and attaches a CallLog; a test then moves
 * with moveRule or showPage and compares the recorded methods and first arguments with the current
 * rule. Since the log keeps growing, tests clear it just before the step they measure. Comparing
 * the whole list of methods also proves that no other page's list was requested.
 */
#include "CallLog.h"
#include "MainScreenSupport.h"
#include "PackageFixture.h"

#include "frame/core/Dispatch.h"
#include "frame/core/NetConnection.h"
#include "frame/core/RecordSet.h"
#include "frame/core/Settings.h"
#include "frame/widgets/DbText.h"
#include "frame/widgets/PageControl.h"
#include "rules/Cli_vtr80900.h"
#include "rules/TfrmParamFiscCent.h"

using namespace Qt::StringLiterals;
using Kind = testsupport::ScriptedInteraction::Kind;

namespace {

QString text(const frame::RecordSet &set, const char16_t *field)
{
    return set.fieldByName(field)->asString();
}

// Moves the rule list as the grid does: through the dispatcher, which shows what fails.
void moveRule(TfrmParamFiscCent *form, int recNo)
{
    frame::guarded(u"test"_s, [&] { form->cdsRegra->setRecNo(recNo); });
}

// A change of page as the user makes it (page controls run their change step only then).
void showPage(frame::PageControl *pages, QWidget *page)
{
    pages->setCurrentWidget(page);
}

// Attaches the log only after the screen has opened, so the calls of the first load are not in it.
// At least three rules are required, which gives the scrolling test two moves or more.
class PageLoadingTest : public PackageTest
{
protected:
    void SetUp() override
    {
        PackageTest::SetUp();
        form = openMainScreen(interaction);
        ASSERT_TRUE(form);
        ASSERT_GE(form->cdsRegra->recordCount(), 3);
        log.attach(form->netParamFiscCent);
    }

    TfrmParamFiscCent *form = nullptr;
    // Destroyed with the fixture, after TearDown. The connection may be gone by then, which the
    // log's guarded pointer allows for.
    CallLog log;
};

}  // namespace

TEST_F(PageLoadingTest, ScrollingWithTheMessagesPageVisibleLoadsOnlyTheMessages)
{
    showPage(form->pgcDadosFiscais, form->tshMensagem);
    ASSERT_EQ(log.methods(), QStringList{u"getMensagemRegra"_s});
    int withMessages = 0;
    // Record numbers run from 1 to recordCount, and the list already stands on the first rule, so
    // the first real move is to 2.
    for (int recNo = 2; recNo <= form->cdsRegra->recordCount(); ++recNo) {
        log.clear();
        moveRule(form, recNo);
        const QString rule = text(*form->cdsRegra, u"CDREGRAFISC");
        SCOPED_TRACE(rule.toStdString());
        // The tax list is not requested here although the rule changed; it is fetched when its
        // page is shown again.
        EXPECT_EQ(log.methods(), QStringList{u"getMensagemRegra"_s});
        EXPECT_EQ(log.firstArgs(u"getMensagemRegra"_s), QStringList{rule});
        EXPECT_EQ(Cli_vtr80900::unit().stCdRegraFisc, rule);
        for (form->cdsMensagemRegra->first(); !form->cdsMensagemRegra->eof();
             form->cdsMensagemRegra->next())
            EXPECT_EQ(text(*form->cdsMensagemRegra, u"CDREGRAFISC"), rule);
        // Counts the rules that have messages. A rule without them passes the loop above with
        // nothing compared, so a total of 0 would mean that the test proved nothing about the
        // rows.
        withMessages += form->cdsMensagemRegra->recordCount() > 0 ? 1 : 0;
    }
    EXPECT_GT(withMessages, 0);  // the demo rules do have messages
    EXPECT_EQ(interaction.busyDepth(), 0);
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

TEST_F(PageLoadingTest, ShowingAPageLoadsOnlyThatPagesList)
{
    ASSERT_GT(form->cdsImposto->recordCount(), 0);  // the first rule's taxes
    const QString rule = text(*form->cdsRegra, u"CDREGRAFISC");
    struct Case
    {
        frame::PageControl *pages;
        QWidget *page;
        const char16_t *method;
        frame::RecordSet *target;
        // How many arguments the call must carry; the first one is the rule's code in each case.
        int args;
    };
    // The cases build on one another. Showing tshCFOP requests getPadraoCFOP because the inner
    // control still stands on its default tab, and the two cases after it change that inner tab.
    const Case cases[] = {
        {form->pgcImposto, form->tshNCM, u"getImpostoNCM", form->cdsImpostoNCM, 4},
        {form->pgcImposto, form->tshImpostoPadrao, u"getImpostoPadrao", form->cdsImpostoPadrao, 3},
        {form->pgcImposto, form->tshImpostoProduto, u"getImpostoProduto", form->cdsImpostoProduto,
         4},
        {form->pgcDadosFiscais, form->tshCFOP, u"getPadraoCFOP", form->cdsPadraoCFOP, 1},
        {form->pgcCFOP, form->tshNCMCFOP, u"getNCMCFOP", form->cdsNCMCFOP, 2},
        {form->pgcCFOP, form->tshProdutoCFOP, u"getCFOP", form->cdsCFOP, 2},
        {form->pgcDadosFiscais, form->tshGrupoFiscal, u"getGrupoFiscRegra", form->cdsGrupoFiscal,
         1},
        {form->pgcDadosFiscais, form->tshMensagem, u"getMensagemRegra", form->cdsMensagemRegra, 1},
    };
    for (const Case &c : cases) {
        const QString method = QString::fromUtf16(c.method);
        SCOPED_TRACE(method.toStdString());
        log.clear();
        showPage(c.pages, c.page);
        // Stops the test here on a mismatch, since the next line takes the first call of the list
        // and needs one to exist.
        ASSERT_EQ(log.methods(), QStringList{method});
        EXPECT_EQ(log.calls().first().args.size(), c.args);
        EXPECT_EQ(log.firstArgs(method), QStringList{rule});
        EXPECT_TRUE(c.target->isActive());
    }
    // The first rule has records at every level of tax 01 and of its CFOPs.
    EXPECT_GT(form->cdsPadraoCFOP->recordCount(), 0);
    // The comparison copy has to be filled together with its list.
    EXPECT_EQ(form->cdsAuxNCMCFOP->recordCount(), form->cdsNCMCFOP->recordCount());
    EXPECT_EQ(interaction.busyDepth(), 0);
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

TEST_F(PageLoadingTest, NameLabelFollowsTheVisibleLevel)
{
    struct Case
    {
        frame::PageControl *pages;
        QWidget *page;
        const char *source;
        const char16_t *field;
    };
    // The default tax page and the messages page expect dtsImposto and dtsPadrao, so the label
    // shows the name of the tax or of the rule there and not a field of the page's own list.
    const Case cases[] = {
        {form->pgcImposto, form->tshImpostoPadrao, "dtsImposto", u"NMIMPOSTO"},
        {form->pgcImposto, form->tshNCM, "dtsImpostoNCM", u"DSCLASFISC"},
        {form->pgcDadosFiscais, form->tshMensagem, "dtsPadrao", u"NMREGRAFISC"},
        {form->pgcDadosFiscais, form->tshCFOP, "dtsPadraoCFOP", u"CDFISCOPER"},
        {form->pgcCFOP, form->tshProdutoCFOP, "dtsCFOP", u"NMPRODUTO"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        showPage(c.pages, c.page);
        ASSERT_TRUE(form->dbtNome->dataSource());
        EXPECT_EQ(form->dbtNome->dataSource()->objectName(), QString::fromLatin1(c.source));
        EXPECT_EQ(form->dbtNome->dataField(), QString::fromUtf16(c.field));
    }
}

TEST_F(PageLoadingTest, TaxListFollowsARuleChangeMadeOnAnotherPage)
{
    const QString first = text(*form->cdsRegra, u"CDREGRAFISC");
    // Makes sure the tax list starts with the first rule's rows, so that finding the second rule's
    // later proves a reload.
    ASSERT_EQ(text(*form->cdsImposto, u"CDREGRAFISC"), first);
    showPage(form->pgcDadosFiscais, form->tshMensagem);
    // Moved while the messages page is visible, which leaves the tax list on the old rule until
    // its page comes back.
    moveRule(form, 2);
    const QString second = text(*form->cdsRegra, u"CDREGRAFISC");
    ASSERT_NE(second, first);
    // Coming back straight to a detail tab: the tax list is the new rule's before the
    // details load.
    form->pgcImposto->setActivePage(form->tshImpostoPadrao);
    // Drops whatever the steps above sent, so only the calls made by the outer page change are
    // judged.
    log.clear();
    showPage(form->pgcDadosFiscais, form->tshImpostoPrincipal);
    const QStringList methods = log.methods();
    // Needed before the comparison of positions: indexOf gives -1 for a missing method, which
    // would pass as coming before getImpostoPadrao.
    ASSERT_TRUE(methods.contains(u"getImpostos"_s));
    EXPECT_LT(methods.indexOf(u"getImpostos"_s), methods.indexOf(u"getImpostoPadrao"_s));
    EXPECT_EQ(log.firstArgs(u"getImpostos"_s), QStringList{second});
    EXPECT_EQ(log.firstArgs(u"getImpostoPadrao"_s), QStringList{second});
    ASSERT_GT(form->cdsImposto->recordCount(), 0);
    for (form->cdsImposto->first(); !form->cdsImposto->eof(); form->cdsImposto->next())
        EXPECT_EQ(text(*form->cdsImposto, u"CDREGRAFISC"), second);

    // Shown again for the same rule, the list is not asked for again.
    showPage(form->pgcImposto, form->tshImposto);
    // Cleared between the two page changes, so anything sent on the way back to the list page does
    // not count.
    log.clear();
    showPage(form->pgcImposto, form->tshNCM);
    EXPECT_EQ(log.methods(), QStringList{u"getImpostoNCM"_s});
}

TEST_F(PageLoadingTest, RefusedLoadKeepsThePreviousContent)
{
    showPage(form->pgcDadosFiscais, form->tshMensagem);
    const QString first = text(*form->cdsRegra, u"CDREGRAFISC");
    const int messages = form->cdsMensagemRegra->recordCount();
    ASSERT_GT(messages, 0);
    // The server answers the health check to anyone but refuses calls without its token.
    form->netParamFiscCent->disconnect();
    // Changed between disconnect and connect, so that the new connection works with a token the
    // server refuses.
    frame::Settings::setValue(u"server/token"_s, u"outro-token"_s);
    form->netParamFiscCent->connect();
    interaction.clear();
    moveRule(form, 2);
    ASSERT_EQ(interaction.entries(Kind::Message).size(), 1);
    EXPECT_EQ(interaction.entries(Kind::Message).first().icon, frame::Interaction::Icon::Error);
    // The rows stay as they were: the count is unchanged and the current row still carries the
    // first rule's code, although the move was to the second.
    EXPECT_EQ(form->cdsMensagemRegra->recordCount(), messages);
    EXPECT_EQ(text(*form->cdsMensagemRegra, u"CDREGRAFISC"), first);
    // A call that fails must also end its busy state, or the depth would stay above 0.
    EXPECT_EQ(interaction.busyDepth(), 0);
}
