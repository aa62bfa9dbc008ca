/*
 * Follows a rule from typing to storage: its code is proposed or fitted, values are checked on
 * leaving a column or on post, and the server then accepts or refuses the change. The two kinds of
 * refusal leave different traces. A failed check keeps the record in insert state with nothing
 * sent, while a server refusal comes after the local post and leaves the change counted in
 * changeCount. Stored rows are read back from the server, since the screen's own copy would not
 * prove a save.
 */
#include "RuleScreen.h"

#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"
#include "rules/Cli_vtr80900.h"
#include "rules/TfrmParamFiscCent.h"
#include "server/errors/Errors.h"
#include "tests/support/ServerFixture.h"

using Kind = testsupport::ScriptedInteraction::Kind;

namespace {

const QString kRules = QStringLiteral("GetRegra");
// "T" asks for the whole list; elsewhere the first argument is the code of one rule.
const frame::ValueList kAllRules{frame::Value(QStringLiteral("T")), frame::Value(QString())};

}  // namespace

TEST_F(RuleScreenTest, NewRuleTakesTheProposedCodeStartsInactiveAndIsStored)
{
    frame::RecordSet &rules = *form->cdsRegra;
    // An empty argument keeps the code the screen proposes. The helper also fills the other
    // required values, among them the name "Regra de teste" expected below.
    startNewRule(QString());
    const QString code = field("CDREGRAFISC");
    EXPECT_EQ(code.size(), 10);
    EXPECT_EQ(storedRules(code), 0) << "the proposed code is free";
    EXPECT_EQ(field("IDATIVREGRAFISC"), QStringLiteral("N"));
    EXPECT_EQ(field("IDUTGRUPOFISCAL"), QStringLiteral("N"));

    ASSERT_TRUE(act([&] { rules.post(); })) << interaction.texts().join(u'\n').toStdString();
    // The post also sends the change, so nothing may be left pending once it returns.
    EXPECT_EQ(rules.changeCount(), 0);
    EXPECT_EQ(storedField(code, QStringLiteral("NMREGRAFISC")), QStringLiteral("Regra de teste"));
    EXPECT_EQ(storedField(code, QStringLiteral("IDATIVREGRAFISC")), QStringLiteral("N"));
    // The tax group's name came from the group lookup.
    EXPECT_FALSE(field("NMGRUPIMPOSTO").isEmpty());
    EXPECT_EQ(interaction.busyDepth(), 0);
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

TEST_F(RuleScreenTest, ATypedShortCodeIsFittedBeforeTheCheckAndStoredFitted)
{
    // Codes are ten characters wide and filled with zeros on the left, so "12" becomes
    // "0000000012". Both forms are counted below because a save without the fitting would also
    // have stored one rule.
    startNewRule(QStringLiteral("12"));
    ASSERT_TRUE(act([&] { form->cdsRegra->post(); }))
        << interaction.texts().join(u'\n').toStdString();
    EXPECT_EQ(storedRules(QStringLiteral("0000000012")), 1);
    EXPECT_EQ(storedRules(QStringLiteral("12")), 0);
}

TEST_F(RuleScreenTest, EachMissingOrWrongValueStopsThePostOnItsField)
{
    // The code of a rule that is already stored, used to provoke the duplicate case.
    const QString existing = server(kRules, kAllRules).rows.front().front().toString();
    struct Case
    {
        const char *field;
        QString typed;
        const char *key;
        const char *focused;
    };
    // Each row spoils one value of an otherwise valid new rule and names the message and the
    // column expected. A name of three blanks counts as missing, and group 987 is well formed but
    // unknown.
    const Case cases[] = {
        {"CDREGRAFISC", QString(), "Regra_DINF", "CDREGRAFISC"},
        {"CDREGRAFISC", existing, "Regra_JCAD", "CDREGRAFISC"},
        {"NMREGRAFISC", QStringLiteral("   "), "NMREGRA_DINF", "NMREGRAFISC"},
        {"CDGRUPIMPOSTO", QString(), "GrupoImp_DINF", "CDGRUPIMPOSTO"},
        {"CDGRUPIMPOSTO", QStringLiteral("987"), "GrupoImp_NCAD", "CDGRUPIMPOSTO"},
        // Blanks in the date mask clear the validity.
        {"DTVALREGRAFISC", QStringLiteral("  /  /    "), "Validade_DINF", "DTVALREGRAFISC"},
    };
    // Counted once before the loop, so a rule stored by any of the cases shows up in the final
    // comparison.
    const int storedBefore = int(server(kRules, kAllRules).rows.size());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        interaction.clear();
        startNewRule(QString());
        // Must follow startNewRule, which would otherwise overwrite the wrong value with a valid
        // one.
        form->cdsRegra->setFieldText(QString::fromLatin1(c.field), c.typed);
        EXPECT_FALSE(act([&] { form->cdsRegra->post(); }));
        EXPECT_EQ(interaction.texts(), QStringList{text(c.key)});
        EXPECT_EQ(form->cdsRegra->state(), QStringLiteral("insert"));
        // The grid has to end on the offending column, so the user can correct it at once.
        EXPECT_EQ(form->dbgPadrao->selectedField(), QString::fromLatin1(c.focused));
        EXPECT_EQ(interaction.busyDepth(), 0);
        // The refused record is still in insert state; it is dropped so that the next case starts
        // a fresh one.
        form->cdsRegra->cancel();
    }
    EXPECT_EQ(int(server(kRules, kAllRules).rows.size()), storedBefore) << "nothing was sent";
}

TEST_F(RuleScreenTest, LeavingAnEmptyCodeColumnSaysNothingUntilTheSave)
{
    startNewRule(QString());
    form->cdsRegra->setFieldText(QStringLiteral("CDREGRAFISC"), QString());
    form->dbgPadrao->setFocus();
    // The first selection only puts the cursor on the code column; the second one is the leaving
    // under test.
    form->dbgPadrao->setSelectedField(u"CDREGRAFISC");
    form->dbgPadrao->setSelectedField(u"NMREGRAFISC");
    EXPECT_EQ(form->dbgPadrao->selectedField(), QStringLiteral("NMREGRAFISC"));
    EXPECT_TRUE(interaction.texts().isEmpty());
    // The same empty code that was let through on leaving the column is refused here.
    EXPECT_FALSE(act([&] { form->cdsRegra->post(); }));
    EXPECT_EQ(interaction.texts(), QStringList{text("Regra_DINF")});
}

TEST_F(RuleScreenTest, LeavingTheGroupColumnFitsTheCodeAndFillsItsName)
{
    startNewRule(QString());
    const QString group = anyTaxGroup();
    ASSERT_FALSE(group.isEmpty());
    // Going through a number strips the leading zeros: "0000000001" is typed as "1" and has to
    // come back as the full code.
    const QString typed = QString::number(group.toLongLong());  // the group without its zeros
    form->cdsRegra->setFieldText(QStringLiteral("CDGRUPIMPOSTO"), typed);
    // Clears the name the new rule already had, so a name found afterwards must have been filled
    // in by leaving the column.
    form->cdsRegra->setFieldText(QStringLiteral("NMGRUPIMPOSTO"), QString());
    form->dbgPadrao->setFocus();
    form->dbgPadrao->setSelectedField(u"CDGRUPIMPOSTO");
    form->dbgPadrao->setSelectedField(u"DTVALREGRAFISC");
    EXPECT_TRUE(interaction.texts().isEmpty()) << interaction.texts().join(u'\n').toStdString();
    EXPECT_EQ(field("CDGRUPIMPOSTO"), group);
    EXPECT_FALSE(field("NMGRUPIMPOSTO").isEmpty());
    QStringList busyTexts;
    for (const auto &busy : interaction.entries(Kind::BusyOn))
        busyTexts << busy.text;
    // Looks for the text among all busy entries, because starting the rule may have recorded
    // others before it.
    EXPECT_TRUE(busyTexts.contains(text("Validando"))) << busyTexts.join(u'|').toStdString();
}

TEST_F(RuleScreenTest, AChangeTheServerRefusesStaysPendingWithTheServersText)
{
    frame::RecordSet &rules = *form->cdsRegra;
    // Any rule will do, so the predicate accepts the first one offered.
    const QString code = moveToRule([](const QString &) { return true; });
    const QString other = QStringLiteral("0000009876");
    ASSERT_TRUE(act([&] {
        rules.edit();
        rules.setFieldText(QStringLiteral("CDREGRAFISC"), other);
    }));
    // Posted in a step of its own: typing another code is accepted locally, and the refusal comes
    // from the server.
    EXPECT_FALSE(act([&] { rules.post(); }));
    ASSERT_EQ(interaction.entries(Kind::Message).size(), 1);
    EXPECT_EQ(interaction.entries(Kind::Message).front().text,
              QStringLiteral("O código de uma regra fiscal não pode ser alterado."));
    // The post had already gone into the local record set when the server refused, so one change
    // remains and the row keeps the typed code.
    EXPECT_EQ(rules.changeCount(), 1);
    EXPECT_EQ(field("CDREGRAFISC"), other);
    EXPECT_EQ(storedRules(code), 1);
    EXPECT_EQ(storedRules(other), 0);
    EXPECT_EQ(interaction.busyDepth(), 0);
}

// Another client saved the same rule first: the user's save of it is a conflict (error 2),
// shown with the server's text, and the user's change stays pending on the screen.
TEST_F(RuleScreenTest, ASaveOfARowAnotherClientChangedIsAConflictAndStaysPending)
{
    frame::RecordSet &rules = *form->cdsRegra;
    // An inactive rule is needed: changing an active one also announces its deactivation, which
    // would mix with the conflict text expected below.
    const QString code = moveToRule([&](const QString &c) { return !isActive(c); });
    ASSERT_FALSE(code.isEmpty());
    // Kept to prove later that the refused save left the stored observation alone.
    const QString before = storedField(code, QStringLiteral("DSMENSREGRAFISC"));

    frame::RecordSet elsewhere;
    elsewhere.loadPacket(
        server(QStringLiteral("GetRegra"), {frame::Value(code), frame::Value(QString())}));
    elsewhere.edit();
    elsewhere.setFieldText(QStringLiteral("NMREGRAFISC"), QStringLiteral("Alterada por outro"));
    elsewhere.post();
    // Sends the other change past the screen, whose row therefore still holds the values it loaded
    // earlier.
    testsupport::RawClient other(serverPort(), QByteArrayLiteral("token-dos-testes-do-pacote"));
    ASSERT_TRUE(
        other.call(QStringLiteral("SetRegra"), {frame::Value::fromDelta(elsewhere.delta())}).ok);

    interaction.clear();
    EXPECT_FALSE(act([&] {
        rules.edit();
        // The other client changed the name and this edit changes the observation, so the conflict
        // is judged on the row as a whole and not field by field.
        rules.setFieldText(QStringLiteral("DSMENSREGRAFISC"), QStringLiteral("Minha observação"));
        rules.post();
    }));
    EXPECT_EQ(interaction.texts(), QStringList{server::ConflictError::defaultText()});
    EXPECT_EQ(rules.changeCount(), 1) << "the change is still to be sent";
    EXPECT_EQ(field("DSMENSREGRAFISC"), QStringLiteral("Minha observação"));
    EXPECT_EQ(storedField(code, QStringLiteral("NMREGRAFISC")),
              QStringLiteral("Alterada por outro"));
    EXPECT_EQ(storedField(code, QStringLiteral("DSMENSREGRAFISC")), before);
    EXPECT_EQ(interaction.busyDepth(), 0);
}

TEST_F(RuleScreenTest, ARuleWithBindingsIsNotDeletedAndOneWithoutIsDeletedOnTheServer)
{
    frame::RecordSet &rules = *form->cdsRegra;
    // The predicate returns the number of bindings, and any count above zero selects the rule.
    const QString bound = moveToRule([&](const QString &code) {
        return serverRows(QStringLiteral("getVinculoFisRegra"), code);
    });
    ASSERT_FALSE(bound.isEmpty()) << "the demo data has rules with bindings";
    const int listed = rules.recordCount();
    // The check runs before the row is taken out, so neither the list nor the pending changes may
    // move.
    EXPECT_FALSE(act([&] { rules.remove(); }));
    EXPECT_EQ(interaction.texts(), QStringList{text("Regra_Possui_Vinculo")});
    EXPECT_EQ(rules.recordCount(), listed);
    EXPECT_EQ(rules.changeCount(), 0) << "no delete was made";
    EXPECT_EQ(storedRules(bound), 1);

    // A rule of our own has none.
    interaction.clear();
    startNewRule(QString());
    const QString fresh = field("CDREGRAFISC");
    ASSERT_TRUE(act([&] { rules.post(); }));
    ASSERT_EQ(storedRules(fresh), 1);
    // remove acts on the current row, so the new rule is located first to keep a rule of the demo
    // data from being deleted instead.
    ASSERT_TRUE(rules.locate(QStringLiteral("CDREGRAFISC"), fresh));
    EXPECT_TRUE(act([&] { rules.remove(); })) << interaction.texts().join(u'\n').toStdString();
    EXPECT_EQ(storedRules(fresh), 0);
    // The delete is sent as part of remove, so no separate save follows and nothing stays pending.
    EXPECT_EQ(rules.changeCount(), 0);
}
