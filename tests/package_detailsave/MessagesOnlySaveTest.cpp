#include "DetailScreen.h"

#include "rules/Cli_vtr80900.h"

#include "frame/core/NetConnection.h"

using namespace Qt::StringLiterals;
using Kind = testsupport::ScriptedInteraction::Kind;

namespace {

const QString kSequence = u"NRSEQDADOSFISC"_s;
const QString kText = u"Mensagem sem alteração do registro"_s;

// A saved record of the sales rule at one level, and what its level calls.
struct LevelCase
{
    const char *name;
    const char *tax;
    frame::RecordSet *TfrmParamFiscCent::*set;
    frame::RecordSet *TfrmParamFiscCent::*aux;
    const char *ncm;  // the NCM record to stand on ("" for the level's first record)
    const char *recordSave;
    const char *messageSave;
    const char *reload;
    QStringList messageKeys;  // the fields sent after the message delta, in order
    bool refreshBeforeStatus;
};

const LevelCase kCases[] = {
    {"padrão",
     "02",
     &TfrmParamFiscCent::cdsImpostoPadrao,
     &TfrmParamFiscCent::cdsAuxImpostoPadrao,
     "",
     "SetImpostoPadrao",
     "SetMsgImpPad",
     "getImpostoPadrao",
     {u"CDREGRAFISC"_s, u"CDIMPOSTO"_s, kSequence},
     true},
    {"NCM",
     "01",
     &TfrmParamFiscCent::cdsImpostoNCM,
     &TfrmParamFiscCent::cdsAuxImpostoNCM,
     "22030000",
     "SetImpostoNCM",
     "SetMsgImpNCM",
     "getImpostoNCM",
     {u"CDREGRAFISC"_s, u"CDIMPOSTO"_s, u"CDCLASFISC"_s, kSequence},
     false},
    {"produto",
     "01",
     &TfrmParamFiscCent::cdsImpostoProduto,
     &TfrmParamFiscCent::cdsAuxProdutoImposto,
     "",
     "SetImpostoProduto",
     "SetMsgImpProd",
     "getImpostoProduto",
     {u"CDREGRAFISC"_s, u"CDIMPOSTO"_s, u"CDPRODUTO"_s, kSequence},
     false},
};

struct SentCall
{
    QString method;
    frame::ValueList args;
    qsizetype shownBefore;  // entries the user's log held when the call left
};

}  // namespace

// A saved record whose messages were edited while the record itself has nothing pending:
// the level's after-post sends the messages alone, under the record's own sequence, then
// runs the rule's status refresh and the level's reload, in the level's order. A post
// always leaves the record's own change pending, so the record set's after-post event is
// raised here directly, as the record set raises it.
class MessagesOnlySaveTest : public DetailScreenTest, public ::testing::WithParamInterface<int>
{};

TEST_P(MessagesOnlySaveTest, SendsTheMessagesAloneThenRefreshesInTheLevelsOrder)
{
    const LevelCase &c = kCases[GetParam()];
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(showTax(c.tax, "N"));
    frame::RecordSet &details = *(form->*c.set);
    ASSERT_FALSE(details.isEmpty());
    if (*c.ncm) {
        ASSERT_TRUE(details.locateValue(u"CDCLASFISC"_s, QLatin1String(c.ncm)));
    }
    const QString sequence = text(details, u"NRSEQDADOSFISC");
    ASSERT_EQ(details.changeCount(), 0);
    QStringList keys;
    for (const QString &field : c.messageKeys)
        keys << details.fieldByName(field)->asString();

    frame::RecordSet &messages = *form->cdsMensagem;
    messages.createEmpty();
    messages.append();
    messages.fieldByName(u"DSMENSAGEM"_s)->setValue(kText);
    messages.post();
    ASSERT_EQ(messages.changeCount(), 1);

    QList<SentCall> sent;
    form->netParamFiscCent->setCallObserver(
        [&](const QString &method, const frame::ValueList &args) {
            sent.append({method, args, interaction.log().size()});
        });
    interaction.clear();
    EXPECT_TRUE(act([&] { details.events().afterPost(details); })) << lastMessage().toStdString();
    form->netParamFiscCent->setCallObserver({});

    QStringList methods;
    for (const SentCall &call : sent)
        methods << call.method;
    EXPECT_EQ(methods.join(u' ').toStdString(),
              QString(QLatin1String(c.messageSave) + u' ' + QLatin1String(c.reload)).toStdString())
        << "no " << c.recordSave;
    ASSERT_EQ(sent.size(), 2);
    const frame::ValueList &args = sent.first().args;
    ASSERT_EQ(args.size(), keys.size() + 1);
    for (qsizetype i = 0; i < keys.size(); ++i)
        EXPECT_EQ(args.at(i + 1).toString(), keys.at(i)) << c.messageKeys.at(i).toStdString();

    // The status refresh tells the user the rule went inactive; the reload left either
    // before or after that notice.
    const QString deactivated = form->msgPadrao.Msg(u"Regra_Desativada"_s);
    const QList<testsupport::ScriptedInteraction::Entry> &log = interaction.log();
    qsizetype notice = -1;
    for (qsizetype i = 0; i < log.size(); ++i) {
        if (log.at(i).kind == Kind::Message && log.at(i).text == deactivated)
            notice = i;
    }
    ASSERT_GE(notice, 0) << "the status refresh ran";
    const bool reloadedFirst = sent.at(1).shownBefore <= notice;
    EXPECT_EQ(reloadedFirst, c.refreshBeforeStatus);

    EXPECT_EQ(messages.changeCount(), 0);
    EXPECT_EQ(text(*form->cdsRegra, u"IDATIVREGRAFISC"), u"N"_s);
    EXPECT_EQ(Cli_vtr80900::unit().stRegraControlada, QLatin1String(kRule));
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM MENSDADOSFISC WHERE CDREGRAFISC = '0000000001' AND "
                     "NRSEQDADOSFISC = '%1' AND DSMENSAGEM = '%2'"_s.arg(sequence, kText))
                  .toInt(),
              1);
    EXPECT_EQ(details.changeCount(), 0);
    EXPECT_EQ((form->*c.aux)->recordCount(), details.recordCount());
    EXPECT_EQ(interaction.busyDepth(), 0);
    EXPECT_TRUE(interaction.unexpected().isEmpty());
    // Closing the screen asks whether to activate the rule the save made inactive: not now.
    interaction.answerAlert(1);
}

INSTANTIATE_TEST_SUITE_P(Levels, MessagesOnlySaveTest, ::testing::Range(0, 3));
