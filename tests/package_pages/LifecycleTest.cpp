/*
 * Follows the main screen from its start to its close: what the first activation loads, what later
 * activations must not repeat, and when a close is held back. The loading tests use openLogged,
 * which attaches the log inside the filter dialog, before the confirmation that leads to the first
 * load. The others take the screen from openMainScreen and set or read the state shared through
 * Cli_vtr80900::unit().
 */
#include "CallLog.h"
#include "MainScreenSupport.h"
#include "PackageFixture.h"

#include "frame/core/NetConnection.h"
#include "frame/core/RecordSet.h"
#include "package/Exports.h"
#include "rules/Cli_vtr80900.h"
#include "rules/TfrmFiltroRegraFiscal.h"
#include "rules/TfrmParamFiscCent.h"

#include "frame/widgets/MaskEdit.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using Kind = testsupport::ScriptedInteraction::Kind;

namespace {

// Opens the main screen as the host does and confirms the filter for `taxCode`, with `log`
// watching the connection from before the confirmation.
TfrmParamFiscCent *openLogged(testsupport::ScriptedInteraction &interaction, const QString &taxCode,
                              CallLog &log)
{
    // Must be in place before IniProc, which starts the screen that brings up the filter.
    interaction.answerModal([&log, taxCode](QWidget *form) {
        auto *filter = qobject_cast<TfrmFiltroRegraFiscal *>(form);
        if (!filter)
            return -1;
        // IniProc hands nothing back, so the form is taken from the unit, where it already stands
        // when the filter is shown.
        log.attach(Cli_vtr80900::unit().frmParamFiscCent->netParamFiscCent);
        filter->edtCdImposto->setText(taxCode);
        filter->sbtConfirma->click();
        return 1;
    });
    IniProc();
    TfrmParamFiscCent *form = Cli_vtr80900::unit().frmParamFiscCent;
    // The first activation may end after IniProc returns, so this waits for it; a missing form or
    // a wait that runs out gives null.
    if (!form || !QTest::qWaitFor([form] { return !form->firstActivationPending(); }))
        return nullptr;
    return form;
}

}  // namespace

TEST_F(PackageTest, EmptyRuleListStillReloadsTheVisiblePageOnce)
{
    CallLog log;
    // No demo rule has tax 05.
    TfrmParamFiscCent *form = openLogged(interaction, u"05"_s, log);
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->cdsRegra->isActive());
    EXPECT_TRUE(form->cdsRegra->isEmpty());
    // firstArgs has one entry per call, so a list holding one empty string means exactly one
    // request, sent with an empty rule code. No request at all would give an empty list.
    EXPECT_EQ(log.firstArgs(u"getImpostos"_s), QStringList{QString()});
    EXPECT_TRUE(form->cdsImposto->isActive());
    EXPECT_TRUE(form->cdsImposto->isEmpty());
    EXPECT_EQ(Cli_vtr80900::unit().stCdRegraFisc, QString());
    EXPECT_EQ(interaction.busyDepth(), 0);
}

TEST_F(PackageTest, NonEmptyRuleListLoadsTheFirstRulesTaxesOnce)
{
    CallLog log;
    TfrmParamFiscCent *form = openLogged(interaction, QString(), log);
    ASSERT_TRUE(form);
    ASSERT_FALSE(form->cdsRegra->isEmpty());
    const QString first = form->cdsRegra->fieldText(u"CDREGRAFISC"_s);
    EXPECT_EQ(log.firstArgs(u"getImpostos"_s), QStringList{first});
    EXPECT_EQ(Cli_vtr80900::unit().stCdRegraFisc, first);
}

TEST_F(PackageTest, LaterActivationsDoNotOpenTheFilter)
{
    TfrmParamFiscCent *form = openMainScreen(interaction);
    ASSERT_TRUE(form);
    ASSERT_EQ(interaction.entries(Kind::Modal).size(), 1);
    form->activate();
    form->activate();
    EXPECT_EQ(interaction.entries(Kind::Modal).size(), 1);
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

TEST_F(PackageTest, CloseAsksAboutTheControlledRuleFirst)
{
    struct Case
    {
        const char *what;
        int answer;  // index of the pressed button; -1 the box closed otherwise
        bool closes;
    };
    for (const Case c :
         {Case{"closed box keeps the screen", -1, false}, Case{"not activating closes", 1, true}}) {
        SCOPED_TRACE(c.what);
        // The pointer turns null when the form is destroyed, which is how the test sees that a
        // close went through.
        QPointer<TfrmParamFiscCent> form = openMainScreen(interaction);
        ASSERT_TRUE(form);
        Cli_vtr80900::Unit &unit = Cli_vtr80900::unit();
        unit.stControlaAtivacao = u"S"_s;
        unit.stRegraControlada = form->cdsRegra->fieldText(u"CDREGRAFISC"_s);
        QPointer<frame::NetConnection> net = form->netParamFiscCent;
        interaction.clear();
        interaction.answerAlert(c.answer);
        form->close();
        EXPECT_EQ(interaction.entries(Kind::AlertEx).size(), 1);
        // The form may be destroyed only after close() returns, so pending work runs before the
        // pointer is read.
        settle();
        EXPECT_EQ(form.isNull(), c.closes);
        if (!c.closes) {
            EXPECT_TRUE(net->connected());
            // With the control switched off the second close needs no answer, and the next case
            // can open a new screen.
            unit.stControlaAtivacao = u"N"_s;
            form->close();
            settle();
        }
        EXPECT_TRUE(form.isNull());
    }
}
