/*
 * Opens the main screen for each test and gives the tests two ways to look at a rule. `field`
 * reads the screen's current row, unsaved edits included, while `storedField` and the other server
 * helpers send a fresh request through a client of their own and see what was saved. moveToRule
 * and startNewRule move the screen's own cursor, so later calls of `field` refer to the row they
 * leave current.
 */
#include "RuleScreen.h"

#include "MainScreenSupport.h"

#include "frame/core/Dispatch.h"
#include "frame/core/RecordSet.h"
#include "rules/Cli_vtr80900.h"
#include "rules/TfrmParamFiscCent.h"
#include "tests/support/ServerFixture.h"

void RuleScreenTest::SetUp()
{
    PackageTest::SetUp();
    form = openMainScreen(interaction);
    ASSERT_TRUE(form);
    // At least two rules are needed, so that moving through the list means something.
    ASSERT_GT(form->cdsRegra->recordCount(), 1);
    // Drops what opening the screen recorded, so a test finds its own messages only.
    interaction.clear();
}

void RuleScreenTest::TearDown()
{
    if (form) {
        // Nothing left to ask on the way out.
        form->cdsRegra->cancel();
        // cancel gives up the row being edited; cancelUpdates then drops changes already posted
        // but not sent.
        form->cdsRegra->cancelUpdates();
    }
    // This state is reached through the unit and not through the form, so an "S" left by one test
    // would carry over to the next.
    Cli_vtr80900::unit().stControlaAtivacao = QStringLiteral("N");
    PackageTest::TearDown();
}

bool RuleScreenTest::act(const std::function<void()> &fn)
{
    return frame::guarded(QStringLiteral("teste"), fn);
}

frame::DataPacket RuleScreenTest::server(const QString &method, const frame::ValueList &args) const
{
    testsupport::RawClient client(serverPort(), QByteArrayLiteral("token-dos-testes-do-pacote"));
    const frame::rpc::Reply reply = client.call(method, args);
    // ASSERT cannot be used in a function that returns a value, so a failed call is reported and
    // the code runs on with whatever the reply holds.
    EXPECT_TRUE(reply.ok) << method.toStdString() << ": " << reply.message.toStdString();
    return reply.result.toPacket();
}

int RuleScreenTest::serverRows(const QString &method, const QString &arg) const
{
    return int(server(method, {frame::Value(arg)}).rows.size());
}

int RuleScreenTest::storedRules(const QString &code) const
{
    return int(server(QStringLiteral("GetRegra"), {frame::Value(code), frame::Value(QString())})
                   .rows.size());
}

QString RuleScreenTest::storedField(const QString &rule, const QString &fieldName) const
{
    const frame::DataPacket rules =
        server(QStringLiteral("GetRegra"), {frame::Value(rule), frame::Value(QString())});
    // No row, or more than one, gives a marker text with the code in it. A comparison then fails
    // readably, and isActive takes such a rule as not active.
    if (rules.rows.size() != 1)
        return QStringLiteral("<regra %1 ausente>").arg(rule);
    for (qsizetype i = 0; i < rules.fields.size(); ++i) {
        if (rules.fields.at(i).name == fieldName)
            return rules.rows.front().at(i).toString();
    }
    return QString();
}

QString RuleScreenTest::moveToRule(const std::function<bool(const QString &code)> &wanted)
{
    frame::RecordSet &rules = *form->cdsRegra;
    // Records count from 1. The cursor moves before `wanted` is asked, so the predicate may read
    // the row through `field`; when none fits, the screen stays on the last rule and the result is
    // null.
    for (int row = 1; row <= rules.recordCount(); ++row) {
        rules.setRecNo(row);
        const QString code = field("CDREGRAFISC");
        if (wanted(code))
            return code;
    }
    return QString();
}

bool RuleScreenTest::isActive(const QString &code) const
{
    return storedField(code, QStringLiteral("IDATIVREGRAFISC")) == u"S";
}

QString RuleScreenTest::anyTaxGroup() const
{
    const frame::DataPacket groups =
        server(QStringLiteral("GetAgrupImpostos"), {frame::Value(QStringLiteral("T"))});
    if (groups.rows.empty())
        return QString();
    for (qsizetype i = 0; i < groups.fields.size(); ++i) {
        if (groups.fields.at(i).name == u"CDGRUPIMPOSTO")
            return groups.rows.front().at(i).toString();
    }
    return QString();
}

// A failed ASSERT in here leaves this helper but not the calling test, which goes on.
void RuleScreenTest::startNewRule(const QString &code)
{
    frame::RecordSet &rules = *form->cdsRegra;
    ASSERT_TRUE(act([&] { rules.append(); }));
    ASSERT_EQ(rules.state(), QStringLiteral("insert"));
    // Null and empty differ here: QString() leaves the code as append set it, an empty but
    // non-null text is written to the field.
    if (!code.isNull())
        rules.setFieldText(QStringLiteral("CDREGRAFISC"), code);
    rules.setFieldText(QStringLiteral("NMREGRAFISC"), QStringLiteral("Regra de teste"));
    rules.setFieldText(QStringLiteral("CDGRUPIMPOSTO"), anyTaxGroup());
    rules.setFieldText(QStringLiteral("DTVALREGRAFISC"), QStringLiteral("01/02/2027"));
}

QString RuleScreenTest::text(const char *key) const
{
    return form->msgPadrao.Msg(QString::fromLatin1(key));
}

QString RuleScreenTest::field(const char *name) const
{
    return form->cdsRegra->fieldText(QString::fromLatin1(name));
}
