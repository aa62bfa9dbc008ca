/*
 * Drives the tax filter dialog that the main screen shows on its first activation and checks which
 * rules get loaded. Each test gives open() a script that runs inside the modal dialog. Afterwards
 * the test reads the screen and the dialog, which still exists once its modal run is over.
 * Expected rule counts come from a separate client asking the server directly, so the screen's
 * loading is not compared with itself.
 */
#include "MainScreenSupport.h"
#include "PackageFixture.h"

#include "frame/core/RecordSet.h"
#include "frame/widgets/BtnPesquisa.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/PageControl.h"
#include "package/Exports.h"
#include "rules/Cli_vtr80900.h"
#include "rules/Cli_vtr80907.h"
#include "rules/TfrmFiltroRegraFiscal.h"
#include "rules/TfrmParamFiscCent.h"
#include "tests/support/ServerFixture.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;
using Kind = testsupport::ScriptedInteraction::Kind;
using frame::Value;

namespace {

class FilterTest : public PackageTest
{
protected:
    void TearDown() override
    {
        // QPointer becomes null when the form is destroyed, which covers tests that closed the
        // screen themselves or failed before opening it.
        if (form)
            form->close();
        settle();
        PackageTest::TearDown();
    }

    using Script = std::function<int(TfrmFiltroRegraFiscal *)>;

    // Opens the main screen; its first activation shows the filter, which `script` drives.
    void open(Script script)
    {
        // The answer must be queued before IniProc(), because the dialog appears during the
        // activation that follows. Any other dialog gets -1.
        interaction.answerModal([script](QWidget *shown) {
            auto *filter = qobject_cast<TfrmFiltroRegraFiscal *>(shown);
            return filter ? script(filter) : -1;
        });
        IniProc();
        form = Cli_vtr80900::unit().frmParamFiscCent;
        ASSERT_TRUE(form);
        // The script runs within the first activation, so results may be read only after it has
        // finished.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form->firstActivationPending(); }));
    }

    // Types `code` and confirms.
    static Script confirming(const QString &code)
    {
        // `code` is captured by copy because the script runs later, inside the dialog. The result
        // is 1 when the confirmation is accepted and 0 when the check keeps the dialog open.
        return [code](TfrmFiltroRegraFiscal *filter) {
            filter->edtCdImposto->setValue(code);
            filter->sbtConfirma->click();
            return filter->modalResult();
        };
    }

    // How many rules the server has for `tax` ("" for all).
    static int serverRules(const QString &tax)
    {
        testsupport::RawClient client(serverPort(),
                                      QByteArrayLiteral("token-dos-testes-do-pacote"));
        const frame::rpc::Reply reply = client.call(u"GetRegra"_s, {Value(u"T"_s), Value(tax)});
        EXPECT_TRUE(reply.ok) << reply.message.toStdString();
        return int(reply.result.toPacket().rows.size());
    }

    static TfrmFiltroRegraFiscal *filter() { return Cli_vtr80907::unit().frmFiltroRegraFiscal; }

    QPointer<TfrmParamFiscCent> form;
};

}  // namespace

TEST_F(FilterTest, ConfirmationLoadsTheRulesOfTheTaxTyped)
{
    struct Case
    {
        const char16_t *typed;
        const char16_t *fitted;  // what the box shows after the check
        const char16_t *name;
    };
    // Typing "1" must be fitted to "01" and bring the name ICMS, while "09" already fits. An empty
    // code stays empty and lists every rule.
    const Case cases[] = {
        {u"", u"", u""},
        {u"1", u"01", u"ICMS"},
        {u"09", u"09", u"ISS"},
    };
    for (const Case &c : cases) {
        const QString fitted = QString::fromUtf16(c.fitted);
        SCOPED_TRACE(fitted.toStdString());
        open(confirming(QString::fromUtf16(c.typed)));
        EXPECT_EQ(filter()->modalResult(), 1);  // closed
        EXPECT_EQ(filter()->edtCdImposto->value(), fitted);
        EXPECT_EQ(filter()->edtNmImposto->text(), QString::fromUtf16(c.name));
        EXPECT_EQ(form->cdsRegra->recordCount(), serverRules(fitted));
        EXPECT_GT(form->cdsRegra->recordCount(), 0);
        // The tax list is the page shown, filled for the first rule.
        EXPECT_EQ(form->pgcDadosFiscais->activePage(), form->tshImpostoPrincipal);
        EXPECT_EQ(form->pgcImposto->activePage(), form->tshImposto);
        EXPECT_EQ(interaction.busyDepth(), 0);
        EXPECT_TRUE(interaction.unexpected().isEmpty());
        // The screen must be gone before the next case, since only a first activation shows the
        // filter.
        form->close();
        settle();
    }
    // Guards the comparisons above: if the server ignored the tax, both counts would match in
    // every case and prove nothing.
    EXPECT_LT(serverRules(u"09"_s), serverRules(QString()));
}

TEST_F(FilterTest, UnknownTaxKeepsTheDialogOpenWithTheFocusOnTheCode)
{
    // These start with values opposite to the expected ones, so a script that never ran fails the
    // test.
    bool loadedOnFailure = true;
    bool focusOnCode = false;
    int resultOnFailure = -1;
    open([&](TfrmFiltroRegraFiscal *shown) {
        shown->edtNmImposto->setText(u"ICMS"_s);
        shown->edtCdImposto->setValue(u"99"_s);
        shown->sbtConfirma->click();
        resultOnFailure = shown->modalResult();
        // Sampled inside the script, since the second confirmation loads the rules and would hide
        // a load made by the failed one.
        loadedOnFailure = Cli_vtr80900::unit().frmParamFiscCent->cdsRegra->isActive();
        focusOnCode = shown->focusWidget() == shown->edtCdImposto;
        // The user gives up on the tax and lists every rule.
        return confirming(QString())(shown);
    });
    const auto messages = interaction.entries(Kind::Message);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first().text, u"Imposto não cadastrado."_s);
    EXPECT_EQ(resultOnFailure, 0);
    EXPECT_FALSE(loadedOnFailure);
    EXPECT_TRUE(focusOnCode);
    EXPECT_EQ(form->cdsRegra->recordCount(), serverRules(QString()));
}

TEST_F(FilterTest, AFilterMatchingNoRuleEmptiesTheDependentLists)
{
    // Tax 05 is registered but no demo rule has it.
    open(confirming(u"05"_s));
    ASSERT_EQ(filter()->edtNmImposto->text(), u"ICMS Substituição Tributária"_s);
    EXPECT_EQ(form->cdsRegra->recordCount(), 0);
    // The list must be open with no rows, not left closed.
    EXPECT_TRUE(form->cdsImposto->isActive());
    EXPECT_EQ(form->cdsImposto->recordCount(), 0);
    EXPECT_TRUE(Cli_vtr80900::unit().stCdRegraFisc.isEmpty());
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

TEST_F(FilterTest, ASecondLaunchShowsWhatWasTypedAndTheNameFollowsTheCode)
{
    open(confirming(u"02"_s));
    QString codeShown, nameShown;
    interaction.answerModal([&](QWidget *shown) {
        auto *again = qobject_cast<TfrmFiltroRegraFiscal *>(shown);
        if (!again)
            return -1;
        // This script only reads the fields and confirms nothing, so the values seen are those
        // kept from the first run.
        codeShown = again->edtCdImposto->value();
        nameShown = again->edtNmImposto->text();
        return 0;
    });
    Cli_vtr80907::CriaFiltroRegraFiscal();
    EXPECT_EQ(codeShown, u"02"_s);
    EXPECT_EQ(nameShown, u"IPI"_s);

    // A new code clears the name at once; the lookup fills both.
    filter()->edtCdImposto->setValue(u"0"_s);
    EXPECT_TRUE(filter()->edtNmImposto->text().isEmpty());
    // Rows count from 0, so 3 picks the fourth tax, 04, whose name is COFINS.
    interaction.chooseRow(3);  // in code order: 01, 02, 03, 04
    ASSERT_TRUE(filter()->btpImposto->pesquisar());
    EXPECT_EQ(filter()->edtCdImposto->value(), u"04"_s);
    EXPECT_EQ(filter()->edtNmImposto->text(), u"COFINS"_s);
    EXPECT_EQ(interaction.entries(Kind::Pick).value(0).text, u"Imposto"_s);
}
