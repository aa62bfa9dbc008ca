/*
 * Drives activation and deactivation of a rule through the rule screen, comparing the row on
 * screen, the row the server has stored and the shared state in Cli_vtr80900::unit(). Tests that
 * need a rule first move to one picked by its stored condition, then queue scripted answers before
 * the action that will ask for them. A step run through act yields false when it was refused, so
 * refusals are asserted rather than caught. Messages pile up in interaction, which is why it is
 * cleared between phases whose texts are compared.
 */
#include "RuleScreen.h"

#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"
#include "rules/Cli_vtr80900.h"
#include "rules/RuleActivation.h"
#include "rules/TfrmParamFiscCent.h"
#include "tests/support/ServerFixture.h"
#include "verification/TfrmErroRegraFiscal.h"

#include <QLabel>
#include <QPushButton>

using Kind = testsupport::ScriptedInteraction::Kind;

namespace {

// The server query that returns one row per inconsistency of a rule. Zero rows is what the tests
// below take as a rule that can be activated.
const QString kCheck = QStringLiteral("getConsultaErroRegra");

}  // namespace

TEST_F(RuleScreenTest, AChangedActiveRuleIsDeactivatedAndLeavingItAsksToActivate)
{
    frame::RecordSet &rules = *form->cdsRegra;
    // An empty code means no rule matched, so the test must stop there instead of editing whatever
    // row happens to be current.
    const QString code = moveToRule([&](const QString &c) { return isActive(c); });
    ASSERT_FALSE(code.isEmpty());
    ASSERT_TRUE(act([&] {
        rules.edit();
        rules.setFieldText(QStringLiteral("DSMENSREGRAFISC"), QStringLiteral("Nova observação"));
        rules.post();
    }));
    // Comparing the whole list demands exactly one message, so a second notice or an early
    // question on leaving would fail here too.
    EXPECT_EQ(interaction.texts(), QStringList{text("Regra_Desativada")});
    EXPECT_EQ(storedField(code, QStringLiteral("DSMENSREGRAFISC")),
              QStringLiteral("Nova observação"));
    EXPECT_EQ(field("IDATIVREGRAFISC"), QStringLiteral("N"));
    EXPECT_EQ(rules.changeCount(), 0) << "the deactivation is not sent";
    EXPECT_EQ(storedField(code, QStringLiteral("IDATIVREGRAFISC")), QStringLiteral("N"))
        << "the server deactivates a changed active rule itself";
    // The changed rule stays registered as the controlled one until the question on leaving is
    // settled; below, declining puts kNoControlledRule back.
    EXPECT_EQ(Cli_vtr80900::unit().stRegraControlada, code);

    // Closing the question otherwise keeps the rule; "Não Ativar" lets the move go.
    interaction.clear();
    interaction.answerAlert(-10);  // the box closed: no button
    // Record numbers start at 1, so the target is a different row in each case: from row 1 the
    // move goes to 2, from row 7 it goes to 1. The list needs at least two rules for this.
    const int row = rules.recNo();
    EXPECT_FALSE(act([&] { rules.setRecNo(row == 1 ? 2 : 1); }));
    EXPECT_EQ(rules.recNo(), row);
    EXPECT_EQ(interaction.texts(), QStringList{text("Alerta")});
    // Alert answers are button positions: 0 activates, 1 declines. This is queued before the move
    // because the question comes up inside setRecNo.
    interaction.answerAlert(1);
    EXPECT_TRUE(act([&] { rules.setRecNo(row == 1 ? 2 : 1); }));
    EXPECT_NE(rules.recNo(), row);
    EXPECT_EQ(Cli_vtr80900::unit().stControlaAtivacao, QStringLiteral("N"));
    EXPECT_EQ(Cli_vtr80900::unit().stRegraControlada, Cli_vtr80900::kNoControlledRule);

    // Back on it, the activation stores it active again: the row the screen holds agrees
    // with the stored one.
    interaction.clear();
    // The accepted move left another rule current, and the activation works on the current row.
    // The control state was already reset by declining, so this also shows that activating does
    // not need the rule to be controlled.
    ASSERT_TRUE(rules.locate(QStringLiteral("CDREGRAFISC"), code));
    ASSERT_TRUE(act([&] { form->activation().btnAtivaRegraClick(); }))
        << interaction.texts().join(u'\n').toStdString();
    EXPECT_EQ(field("IDATIVREGRAFISC"), QStringLiteral("S"));
    EXPECT_EQ(storedField(code, QStringLiteral("IDATIVREGRAFISC")), QStringLiteral("S"));
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

// Starts like the test above but answers the question with activation, so a single setRecNo has to
// store the rule and then complete the move.
TEST_F(RuleScreenTest, AnsweringActivateOnLeavingStoresTheRuleActiveAgain)
{
    frame::RecordSet &rules = *form->cdsRegra;
    const QString code = moveToRule([&](const QString &c) { return isActive(c); });
    ASSERT_FALSE(code.isEmpty());
    ASSERT_TRUE(act([&] {
        rules.edit();
        rules.setFieldText(QStringLiteral("DSMENSREGRAFISC"), QStringLiteral("Outra observação"));
        rules.post();
    }));
    // Without a stored N at this point, the S expected at the end could simply be the value from
    // before the edit.
    ASSERT_EQ(storedField(code, QStringLiteral("IDATIVREGRAFISC")), QStringLiteral("N"));
    interaction.clear();
    interaction.answerAlert(0);  // "Ativar"
    const int row = rules.recNo();
    EXPECT_TRUE(act([&] { rules.setRecNo(row == 1 ? 2 : 1); }))
        << interaction.texts().join(u'\n').toStdString();
    EXPECT_NE(rules.recNo(), row);
    EXPECT_EQ(interaction.texts(), QStringList{text("Alerta")});
    EXPECT_EQ(storedField(code, QStringLiteral("IDATIVREGRAFISC")), QStringLiteral("S"));
    EXPECT_EQ(Cli_vtr80900::unit().stControlaAtivacao, QStringLiteral("N"));
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

TEST_F(RuleScreenTest, ARuleWithoutInconsistenciesIsActivatedAndStoredActive)
{
    const QString code =
        moveToRule([&](const QString &c) { return !isActive(c) && serverRows(kCheck, c) == 0; });
    ASSERT_FALSE(code.isEmpty()) << "the demo data has an inactive consistent rule";
    // Puts the state in place by hand, as if this rule had just been deactivated by a change.
    // Otherwise the N expected after the activation might have been there from the start.
    Cli_vtr80900::unit().stControlaAtivacao = QStringLiteral("S");
    Cli_vtr80900::unit().stRegraControlada = code;
    ASSERT_TRUE(act([&] { form->activation().btnAtivaRegraClick(); }))
        << interaction.texts().join(u'\n').toStdString();
    EXPECT_EQ(field("IDATIVREGRAFISC"), QStringLiteral("S"));
    EXPECT_EQ(storedField(code, QStringLiteral("IDATIVREGRAFISC")), QStringLiteral("S"));
    EXPECT_TRUE(interaction.texts().isEmpty()) << "no deactivation after the activation's save";
    EXPECT_TRUE(interaction.entries(Kind::Modal).isEmpty());
    // The flag has to be down after every outcome; the blocked and refused activations below check
    // the same.
    EXPECT_FALSE(Cli_vtr80900::unit().boAtvivaRegra);
    EXPECT_EQ(Cli_vtr80900::unit().stControlaAtivacao, QStringLiteral("N"));
    EXPECT_EQ(form->cdsRegra->changeCount(), 0);
}

TEST_F(RuleScreenTest, ARuleWithInconsistenciesShowsOneRowPerProblemAndStaysInactive)
{
    const QString code =
        moveToRule([&](const QString &c) { return !isActive(c) && serverRows(kCheck, c) > 0; });
    ASSERT_FALSE(code.isEmpty()) << "the demo data has an inactive rule with problems";
    const int problems = serverRows(kCheck, code);
    // No row count can be -1, so a screen that never opened fails the comparison instead of
    // passing by chance.
    int shownRows = -1;
    QString label;
    // The handler runs while the error screen is open. What it shows is copied into locals because
    // the expectations run after the screen has closed, and any other window is answered with 0.
    interaction.answerModal([&](QWidget *w) {
        auto *screen = qobject_cast<TfrmErroRegraFiscal *>(w);
        if (!screen)
            return 0;
        shownRows = screen->dbgErro->model()->rowCount();
        label = screen->lblErro->text();
        screen->btnOK->click();
        return screen->modalResult();
    });
    // Finding inconsistencies is a normal outcome and not an error, so act succeeds although the
    // rule stays inactive.
    ASSERT_TRUE(act([&] { form->activation().btnAtivaRegraClick(); }));
    EXPECT_EQ(shownRows, problems);
    EXPECT_EQ(label, QStringLiteral("Operação bloqueada. Regra Fiscal possui inconsistências que "
                                    "impedem a sua ativação."));
    EXPECT_EQ(field("IDATIVREGRAFISC"), QStringLiteral("N"));
    EXPECT_EQ(storedField(code, QStringLiteral("IDATIVREGRAFISC")), QStringLiteral("N"));
    EXPECT_FALSE(Cli_vtr80900::unit().boAtvivaRegra);
}

// Fills the list by hand, without a server call, to check the texts the main screen's record set
// derives from raw codes.
TEST_F(RuleScreenTest, TheErrorListReadsItsCodesAsText)
{
    frame::RecordSet &errors = *form->cdsConsultaErroRegraFiscal;
    struct Case
    {
        double code;
        const char *level;
        const char *fiscal;
        QString error;
        const char *levelText;
        const char *fiscalText;
    };
    // Codes 0 and 15 have a text of their own, while 16 and -1 fall back to "Erro " plus the
    // number. The last row also has an unknown level and fiscal code, which read as empty text
    // instead of the raw value.
    const Case cases[] = {
        {0, "S", "1", text("Erro0"), "Padrão", "1 - Operações com Crédito do Imposto"},
        {15, "X", "3", text("Erro15"), "Por NCM", "3 - Oper. s/ Créd do Imposto - Outras"},
        {16, "N", "2", QStringLiteral("Erro 16"), "Por Produto",
         "2 - Oper. s/ Créd. Imp. - Isentas ou não Trib."},
        {-1, "", "9", QStringLiteral("Erro -1"), "", ""},
    };
    errors.createEmpty();
    for (const Case &c : cases) {
        errors.append();
        errors.fieldByName(u"IDERRO")->setAsFloat(c.code);
        errors.fieldByName(u"IDCADPADRAO")->setAsString(QString::fromLatin1(c.level));
        errors.fieldByName(u"CDFISCAL")->setAsString(QString::fromLatin1(c.fiscal));
        errors.post();
    }
    // Rows were appended in the order of the cases, so stepping through both together pairs each
    // row with its expectation.
    errors.first();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // DSERRO is not set when the rows are filled: its text is worked out from IDERRO, and a
        // code held as 16.0 must read "Erro 16", without decimals.
        EXPECT_EQ(errors.fieldText(QStringLiteral("DSERRO")), c.error);
        // The expected texts have accents and are decoded as UTF-8; read as Latin-1, "Padrão"
        // would become "PadrÃ£o".
        EXPECT_EQ(errors.fieldByName(u"IDCADPADRAO")->displayText(),
                  QString::fromUtf8(c.levelText));
        EXPECT_EQ(errors.fieldByName(u"CDFISCAL")->displayText(), QString::fromUtf8(c.fiscalText));
        errors.next();
    }
    // The loop takes its expected text from the same lookup, so one wording is pinned literally.
    EXPECT_EQ(text("Erro0"),
              QStringLiteral("Não há vínculo algum para a respectiva regra fiscal."));
}

TEST_F(RuleScreenTest, AFailedActivationLeavesNoFlagAndTheRuleAsStored)
{
    frame::RecordSet &rules = *form->cdsRegra;
    const QString code =
        moveToRule([&](const QString &c) { return !isActive(c) && serverRows(kCheck, c) == 0; });
    ASSERT_FALSE(code.isEmpty());

    // Refused by a check: what the user typed stays, the activation does not.
    ASSERT_TRUE(act([&] {
        // There is no post here: the row is still being edited when the activation starts, so the
        // check on the empty name has to run as part of the activation.
        rules.edit();
        rules.setFieldText(QStringLiteral("NMREGRAFISC"), QString());
    }));
    EXPECT_FALSE(act([&] { form->activation().btnAtivaRegraClick(); }));
    EXPECT_EQ(interaction.texts(), QStringList{text("NMREGRA_DINF")});
    EXPECT_FALSE(Cli_vtr80900::unit().boAtvivaRegra);
    EXPECT_EQ(rules.state(), QStringLiteral("edit"));
    EXPECT_EQ(field("IDATIVREGRAFISC"), QStringLiteral("N"));
    EXPECT_EQ(field("NMREGRAFISC"), QString());
    // Drops the emptied name, so the next attempt passes the local checks and gets as far as the
    // server.
    rules.cancel();

    // Refused by the server: someone else changed the rule meanwhile.
    frame::RecordSet other;
    // Reads the same rule into a second record set, whose delta is sent by a separate client. The
    // screen is not told, so its row keeps the values from before that save.
    other.loadPacket(
        server(QStringLiteral("GetRegra"), {frame::Value(code), frame::Value(QString())}));
    other.edit();
    other.setFieldText(QStringLiteral("NMREGRAFISC"),
                       QStringLiteral("Alterada por outro durante a ativação"));
    other.post();
    testsupport::RawClient client(serverPort(), QByteArrayLiteral("token-dos-testes-do-pacote"));
    ASSERT_TRUE(
        client.call(QStringLiteral("SetRegra"), {frame::Value::fromDelta(other.delta())}).ok);

    interaction.clear();
    EXPECT_FALSE(act([&] { form->activation().btnAtivaRegraClick(); }));
    ASSERT_EQ(interaction.entries(Kind::Message).size(), 1);
    EXPECT_FALSE(Cli_vtr80900::unit().boAtvivaRegra);
    // Unlike an ordinary edit, which stays pending when the server refuses it, a refused
    // activation is taken back: the row reads N again and nothing is left to send.
    EXPECT_EQ(field("IDATIVREGRAFISC"), QStringLiteral("N"));
    EXPECT_EQ(rules.changeCount(), 0);
    EXPECT_EQ(storedField(code, QStringLiteral("IDATIVREGRAFISC")), QStringLiteral("N"));

    // A refusal must still close each busy indication it opened, or the depth would stay above
    // zero.
    EXPECT_EQ(interaction.busyDepth(), 0);
}
