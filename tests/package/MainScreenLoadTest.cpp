#include "MainScreenSupport.h"
#include "PackageFixture.h"

#include "frame/core/NetConnection.h"
#include "frame/core/RecordSet.h"
#include "frame/core/Settings.h"
#include "package/Exports.h"
#include "rules/Cli_vtr80900.h"
#include "rules/Cli_vtr80907.h"
#include "rules/TfrmParamFiscCent.h"
#include "tests/support/ServerFixture.h"

#include "frame/widgets/DbGrid.h"

#include <QPointer>

#include <algorithm>

using Kind = testsupport::ScriptedInteraction::Kind;
using frame::Value;

namespace {

// What the server answers directly, for comparison with what the screen loaded.
int serverRows(int port, const QString &method, const frame::ValueList &args)
{
    testsupport::RawClient client(port, QByteArrayLiteral("token-dos-testes-do-pacote"));
    const frame::rpc::Reply reply = client.call(method, args);
    EXPECT_TRUE(reply.ok) << method.toStdString() << ": " << reply.message.toStdString();
    return int(reply.result.toPacket().rows.size());
}

}  // namespace

TEST_F(PackageTest, FilterConfirmationLoadsTheFourTablesOfTheMainScreen)
{
    struct Case
    {
        const char *tax;
    };
    // All rules, then only those having tax 01.
    QList<int> loaded;
    for (const Case c : {Case{""}, Case{"01"}}) {
        const QString tax = QString::fromLatin1(c.tax);
        SCOPED_TRACE(c.tax);
        QPointer<TfrmParamFiscCent> form = openMainScreen(interaction, tax);
        ASSERT_TRUE(form);
        const Value all(QStringLiteral("T"));
        EXPECT_EQ(form->cdsRegra->recordCount(),
                  serverRows(serverPort(), QStringLiteral("GetRegra"), {all, Value(tax)}));
        EXPECT_EQ(form->cdsCadastroCFOP->recordCount(),
                  serverRows(serverPort(), QStringLiteral("getCFOPPadrao"), {all}));
        EXPECT_EQ(form->cdsParamCST->recordCount(),
                  serverRows(serverPort(), QStringLiteral("getParamCST"), {all}));
        ASSERT_EQ(form->cdsParametros->recordCount(), 1);
        EXPECT_FALSE(form->cdsParametros->fieldValue(QStringLiteral("DTATUAL")).isNull());
        // The rule grid shows the rule list.
        EXPECT_EQ(form->dbgPadrao->model()->rowCount(), form->cdsRegra->recordCount());
        EXPECT_EQ(interaction.busyDepth(), 0);
        EXPECT_TRUE(interaction.unexpected().isEmpty());
        loaded << form->cdsRegra->recordCount();
        form->close();
        settle();
    }
    // The demo data has rules without tax 01: the tax code did reach the server.
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_LT(loaded[1], loaded[0]);
    EXPECT_GT(loaded[1], 0);
}

TEST_F(PackageTest, NoLoadedRuleCodeEqualsTheControlMarker)
{
    TfrmParamFiscCent *form = openMainScreen(interaction);
    ASSERT_TRUE(form);
    const Cli_vtr80900::Unit &unit = Cli_vtr80900::unit();
    EXPECT_EQ(unit.stControlaAtivacao, QStringLiteral("N"));
    ASSERT_GT(form->cdsRegra->recordCount(), 0);
    for (form->cdsRegra->first(); !form->cdsRegra->eof(); form->cdsRegra->next()) {
        const QString code = form->cdsRegra->fieldText(QStringLiteral("CDREGRAFISC"));
        EXPECT_NE(code, unit.stRegraControlada);
    }
    // Nor does any code of ten digits, the widest a rule code can be.
    for (const char *code : {"0000000000", "9999999999", "1"})
        EXPECT_NE(QString::fromLatin1(code), unit.stRegraControlada);
}

TEST_F(PackageTest, ClosingTheMainScreenDisconnectsAndALaunchOpensAFreshOne)
{
    QPointer<TfrmParamFiscCent> form = openMainScreen(interaction);
    ASSERT_TRUE(form);
    QPointer<frame::NetConnection> net = form->netParamFiscCent;
    ASSERT_TRUE(net->connected());
    form->close();
    ASSERT_TRUE(net);  // released later, after the close has run
    EXPECT_FALSE(net->connected());
    settle();
    EXPECT_TRUE(form.isNull());
    // Closing does not clear the created flag; the launcher still creates anew.
    EXPECT_TRUE(Cli_vtr80900::unit().boStCriado);
    TfrmParamFiscCent *again = openMainScreen(interaction);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->netParamFiscCent->connected());
    EXPECT_EQ(interaction.entries(Kind::Modal).size(), 2);  // a new first activation
}

TEST_F(PackageTest, RefusedConfirmationLoadsNothingAndKeepsTheFilterOpen)
{
    // The server answers its health check to anyone but refuses calls without its token.
    frame::Settings::setValue(QStringLiteral("server/token"), QStringLiteral("outro-token"));
    TfrmParamFiscCent *form = openMainScreen(interaction);
    ASSERT_NE(form, nullptr);
    const auto messages = interaction.entries(Kind::Message);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first().icon, frame::Interaction::Icon::Error);
    EXPECT_FALSE(form->cdsParametros->isActive());
    EXPECT_FALSE(form->cdsRegra->isActive());
    EXPECT_EQ(interaction.busyDepth(), 0);
    EXPECT_TRUE(Cli_vtr80907::unit().boFiltroCriado);  // the dialog did not close
}

// The CSOSN codes of the Simples Nacional have three characters: the CST parameters the
// filter loads are declared as the server sends them, so an edit or a save keeps them.
TEST_F(PackageTest, CstParametersAreDeclaredAsTheServerSendsThem)
{
    TfrmParamFiscCent *form = openMainScreen(interaction);
    ASSERT_TRUE(form);
    testsupport::RawClient client(serverPort(), QByteArrayLiteral("token-dos-testes-do-pacote"));
    const frame::rpc::Reply reply =
        client.call(QStringLiteral("getParamCST"), {Value(QStringLiteral("T"))});
    ASSERT_TRUE(reply.ok) << reply.message.toStdString();
    const frame::DataPacket &server = reply.result.toPacket();
    ASSERT_FALSE(server.fields.isEmpty());
    for (const frame::FieldDef &sent : server.fields) {
        SCOPED_TRACE(sent.name.toStdString());
        const frame::Field *declared = form->cdsParamCST->field(sent.name);
        ASSERT_NE(declared, nullptr);
        EXPECT_EQ(declared->type(), sent.type);
        EXPECT_EQ(declared->size(), sent.size);
    }
    const int code = server.fieldIndex(u"CDSITUTRIB");
    ASSERT_GE(code, 0);
    const bool anyCsosn =
        std::any_of(server.rows.cbegin(), server.rows.cend(),
                    [code](const frame::Row &row) { return row.at(code).toString().size() == 3; });
    EXPECT_TRUE(anyCsosn) << "the demo data has CSOSN codes";
}
