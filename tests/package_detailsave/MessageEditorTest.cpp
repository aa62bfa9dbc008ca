#include "DetailScreen.h"

#include "copyexport/Cli_vtr80914.h"
#include "copyexport/MessageContexts.h"
#include "copyexport/TfrmMsgRegraFisc.h"
#include "frame/core/Query.h"
#include "frame/widgets/DbGrid.h"

#include <QAction>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kText = u"DSMENSAGEM"_s;

QStringList texts(frame::RecordSet &set)
{
    QStringList all;
    for (set.first(); !set.eof(); set.next())
        all << set.fieldByName(kText)->asString();
    return all;
}

}  // namespace

// The editor over the sales rule's ICMS: its default record has no message, its NCM record
// (beer) has one.
class MessageEditorTest : public DetailScreenTest
{
protected:
    void SetUp() override
    {
        DetailScreenTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(showTax("01", "N"));
        messages = form->cdsMensagem;
    }

    // Opens the editor for `context` and runs `script` on it; the script closes it.
    void openEditor(const QString &context, const std::function<void(TfrmMsgRegraFisc &)> &script)
    {
        bool ran = false;
        interaction.answerModal([&](QWidget *w) {
            auto *editor = qobject_cast<TfrmMsgRegraFisc *>(w);
            if (!editor)
                return 0;
            ran = true;
            script(*editor);
            return 0;
        });
        EXPECT_TRUE(act([&] { Cli_vtr80914::CriaMsgRegraFisc(context); }));
        EXPECT_TRUE(ran);
    }

    static void addMessage(TfrmMsgRegraFisc &editor, const QString &message)
    {
        editor.sbtIncluirClick();
        editor.padraoSet()->fieldByName(kText)->setValue(message);
        editor.sbtConfirmarClick();
    }

    QString storedMessages(const QString &sequence)
    {
        QSqlQuery query(database());
        query.exec(
            u"SELECT DSMENSAGEM FROM MENSDADOSFISC WHERE CDREGRAFISC = '0000000001' AND "
            "NRSEQDADOSFISC = '%1' ORDER BY NRSEQMSG"_s.arg(sequence));
        QStringList all;
        while (query.next())
            all << query.value(0).toString();
        return all.join(u'|');
    }

    frame::RecordSet *messages = nullptr;
};

// Each context sends the fields of its own record and leaves the others empty.
TEST(MessageContexts, EachContextSendsItsRecordsFieldsAndLeavesTheOthersEmpty)
{
    frame::RecordSet detail(u"detail"_s);
    for (const char16_t *name : {u"CDREGRAFISC", u"CDIMPOSTO", u"CDCLASFISC", u"NRSEQDADOSFISC",
                                 u"CDPRODUTO", u"IDCFOPINTEREST"})
        detail.addField(QString::fromUtf16(name), frame::FieldType::String, 10);
    detail.createEmpty();
    detail.append();
    const QStringList values = {u"R"_s, u"T"_s, u"N"_s, u"S"_s, u"P"_s, u"F"_s};
    for (int i = 0; i < values.size(); ++i)
        detail.fields().at(i)->setValue(values.at(i));
    detail.post();
    const struct
    {
        const char16_t *code;
        const char *sent;  // rule, tax, NCM, sequence, product, flag
    } cases[] = {
        {u"IP", "RT-S--"}, {u"IN", "RTNS--"}, {u"IR", "RT-SP-"},
        {u"CP", "R----F"}, {u"CN", "R-N--F"}, {u"CR", "R---PF"},
    };
    for (const auto &c : cases) {
        const QString code = QString::fromUtf16(c.code);
        SCOPED_TRACE(code.toStdString());
        const MessageContext *context = messageContext(code);
        ASSERT_TRUE(context);
        const frame::ValueList args = messageLoadArguments(*context, detail);
        ASSERT_EQ(args.size(), 7);
        QString sent;
        for (int i = 0; i < 6; ++i)
            sent += args.at(i).toString().isEmpty() ? u"-"_s : args.at(i).toString();
        EXPECT_EQ(sent, QString::fromLatin1(c.sent));
        EXPECT_EQ(args.at(6).toString(), code);
    }
    EXPECT_EQ(messageContext(u"XX"), nullptr);
}

// A message added to the IPI's default record marks it and leaves it in edit; confirming
// the record sends the record and then its messages under its sequence.
TEST_F(MessageEditorTest, AddedMessageMarksTheRecordAndGoesWithItsSave)
{
    ASSERT_TRUE(showTax("02", "N"));
    frame::RecordSet &detail = *form->cdsImpostoPadrao;
    const QString sequence = text(detail, u"NRSEQDADOSFISC");
    ASSERT_EQ(text(detail, u"CDMENSAGEM"), u"N"_s);
    int loaded = -1;
    openEditor(u"IP"_s, [&](TfrmMsgRegraFisc &editor) {
        loaded = messages->recordCount();
        addMessage(editor, u"Mensagem nova"_s);
        editor.close();
    });
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(detail.state(), u"edit"_s);
    EXPECT_EQ(text(detail, u"CDMENSAGEM"), u"S"_s);
    EXPECT_EQ(Cli_vtr80914::unit().stMudaTela, u"IP"_s);
    EXPECT_EQ(storedMessages(sequence), QString()) << "the editor saves nothing itself";

    EXPECT_TRUE(act([&] { detail.post(); })) << lastMessage().toStdString();
    EXPECT_EQ(storedMessages(sequence), u"Mensagem nova"_s);
    EXPECT_EQ(messages->changeCount(), 0);
    EXPECT_EQ(text(detail, u"NRSEQDADOSFISC"), sequence);
    EXPECT_EQ(text(detail, u"CDMENSAGEM"), u"S"_s);
}

// The NCM record's message comes with rule, tax, NCM and sequence; deleting it marks the
// record "N"; reopening after unsaved changes shows them again without asking the server.
TEST_F(MessageEditorTest, LoadRuleAndClosingMarksOfTheNcmRecord)
{
    frame::RecordSet &detail = *form->cdsImpostoNCM;
    ASSERT_TRUE(detail.locateValue(u"CDCLASFISC"_s, u"22030000"_s));
    ASSERT_EQ(text(detail, u"CDMENSAGEM"), u"S"_s);
    QStringList seen;
    openEditor(u"IN"_s, [&](TfrmMsgRegraFisc &editor) {
        seen = texts(*messages);
        addMessage(editor, u"Segunda"_s);
        editor.close();
    });
    EXPECT_EQ(seen, QStringList{u"ICMS retido por substituição tributária."_s});
    EXPECT_EQ(detail.state(), u"edit"_s);

    // The unsaved list is shown again as it was left.
    exec(u"DELETE FROM MENSDADOSFISC WHERE CDCLASFISC = '22030000'"_s);
    openEditor(u"IN"_s, [&](TfrmMsgRegraFisc &editor) {
        seen = texts(*messages);
        while (!messages->isEmpty())
            messages->remove();
        editor.close();
    });
    EXPECT_EQ(seen, (QStringList{u"ICMS retido por substituição tributária."_s, u"Segunda"_s}));
    EXPECT_EQ(text(detail, u"CDMENSAGEM"), u"N"_s);
    EXPECT_EQ(detail.state(), u"edit"_s);
}

TEST_F(MessageEditorTest, ClosingWithoutChangesLeavesTheRecordUntouched)
{
    frame::RecordSet &detail = *form->cdsImpostoNCM;
    ASSERT_TRUE(detail.locateValue(u"CDCLASFISC"_s, u"22030000"_s));
    Cli_vtr80914::unit().stMudaTela.clear();
    openEditor(u"IN"_s, [&](TfrmMsgRegraFisc &editor) { editor.close(); });
    EXPECT_EQ(detail.state(), u"browse"_s);
    EXPECT_EQ(detail.changeCount(), 0);
    EXPECT_EQ(text(detail, u"CDMENSAGEM"), u"S"_s);
    EXPECT_TRUE(Cli_vtr80914::unit().stMudaTela.isEmpty());
}

// An empty new message cannot be posted, so the editor stays open until it is cancelled.
TEST_F(MessageEditorTest, AnEmptyNewMessageKeepsTheEditorOpen)
{
    bool openAfterClose = false;
    QString insertState;
    openEditor(u"IP"_s, [&](TfrmMsgRegraFisc &editor) {
        editor.sbtIncluirClick();
        editor.close();
        openAfterClose = Cli_vtr80914::unit().boIdCriado;
        insertState = messages->state();
        interaction.answerButton(6);  // "Canc": yes
        editor.sbtCancelarClick();
        editor.close();
    });
    EXPECT_TRUE(openAfterClose);
    EXPECT_EQ(insertState, u"insert"_s);
    EXPECT_TRUE(interaction.texts().contains(u"Descrição da mensagem deve ser informada."_s));
    EXPECT_FALSE(Cli_vtr80914::unit().boIdCriado);
    EXPECT_EQ(form->cdsImpostoPadrao->state(), u"browse"_s);
}

// After confirm and cancel the buttons follow the message list's state.
TEST_F(MessageEditorTest, ButtonsFollowTheMessageListAfterConfirmAndCancel)
{
    struct Seen
    {
        bool insert, change, remove, search, refresh;
    };
    QList<Seen> seen;
    openEditor(u"IP"_s, [&](TfrmMsgRegraFisc &editor) {
        const auto look = [&] {
            seen.append({editor.mnuIncluir->isEnabled(), editor.mnuAlterar->isEnabled(),
                         editor.mnuExcluir->isEnabled(), editor.mnuProcurar->isEnabled(),
                         editor.mnuVerificar->isEnabled()});
        };
        editor.sbtCancelarClick();  // browse, empty
        look();
        editor.sbtIncluirClick();
        EXPECT_FALSE(act([&] { editor.sbtConfirmarClick(); }));  // refused: still inserting
        look();
        messages->fieldByName(kText)->setValue(u"Uma"_s);
        editor.sbtConfirmarClick();  // browse, one message
        look();
        editor.close();
    });
    const Seen expected[] = {{true, false, false, false, false},
                             {false, false, false, false, false},
                             {true, true, true, true, false}};
    ASSERT_EQ(seen.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].insert, expected[i].insert);
        EXPECT_EQ(seen[i].change, expected[i].change);
        EXPECT_EQ(seen[i].remove, expected[i].remove);
        EXPECT_EQ(seen[i].search, expected[i].search);
        EXPECT_EQ(seen[i].refresh, expected[i].refresh);
    }
}

// The IPI's default record of the sales rule with `stored` as its messages, and the editor
// set to load them afresh.
class MessageChoiceTest : public MessageEditorTest
{
protected:
    void SetUp() override
    {
        MessageEditorTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(showTax("02", "N"));
        sequence = text(*form->cdsImpostoPadrao, u"NRSEQDADOSFISC");
        Cli_vtr80914::unit().stMudaTela.clear();
        QSqlQuery query(database());
        ASSERT_TRUE(
            query.exec(u"SELECT DSMENSAGEM FROM MENSAGEM WHERE IDSITUACAOMENS = 'A' "
                       "ORDER BY CDMENSAGEM"_s));
        while (query.next())
            active << query.value(0).toString();
        ASSERT_GE(active.size(), 2);
    }

    void store(const QStringList &stored)
    {
        exec(
            u"DELETE FROM MENSDADOSFISC WHERE CDREGRAFISC = '0000000001' AND "
            "NRSEQDADOSFISC = '%1'"_s.arg(sequence));
        for (int i = 0; i < stored.size(); ++i) {
            exec(
                u"INSERT INTO MENSDADOSFISC (CDREGRAFISC, CDIMPOSTO, NRSEQDADOSFISC, NRSEQMSG, "
                "DSMENSAGEM) VALUES ('0000000001', '02', '%1', '%2', '%3')"_s.arg(
                    sequence, QString::number(i + 1).rightJustified(4, u'0'), stored.at(i)));
        }
    }

    QString sequence;
    QStringList active;  // the registered messages offered, in code order
};

// Choosing a registered message, by a double click on a message or by its cell's button,
// copies the chosen text into the current message and nothing else: a saved message keeps
// its keys, a typed text gives way. Only the active registered messages are offered;
// closing the choice writes nothing.
TEST_F(MessageChoiceTest, ChoosingARegisteredMessageCopiesItsText)
{
    const QString saved = u"Mensagem gravada antes"_s;
    store({saved});
    enum How { DoubleClick, Button };
    const struct
    {
        const char *name;
        How how;
        bool newTyped;  // a new message with a typed text first
        int row;        // the registered message chosen; -1: the choice is closed
        QStringList after;
        const char *state;
    } cases[] = {
        {"double click on the saved message", DoubleClick, false, 1, {active.at(1)}, "edit"},
        {"button, closed without a choice", Button, false, -1, {active.at(1)}, "edit"},
        {"button on a new typed message", Button, true, 0, {active.at(1), active.at(0)}, "insert"},
    };
    QString keysBefore, keysAfter;
    const auto keysOf = [&] {
        QStringList values;
        for (const char16_t *name : {u"CDREGRAFISC", u"CDIMPOSTO", u"NRSEQDADOSFISC", u"NRSEQMSG"})
            values << messages->fieldByName(QStringView(name))->asString();
        return values.join(u'|');
    };
    QStringList loaded;
    openEditor(u"IP"_s, [&](TfrmMsgRegraFisc &editor) {
        loaded = texts(*messages);
        messages->first();
        editor.show();
        frame::DbGrid *grid = editor.dbgPadrao;
        keysBefore = keysOf();
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            if (c.newTyped) {
                editor.sbtIncluirClick();
                messages->fieldByName(kText)->setValue(u"Texto digitado"_s);
            }
            const QString current = messages->fieldByName(kText)->asString();
            interaction.clear();
            if (c.row < 0)
                interaction.cancelPick();
            else
                interaction.chooseRow(c.row);
            if (c.how == DoubleClick) {
                const QModelIndex cell = grid->model()->index(messages->currentIndex(), 0);
                const QPoint at = grid->visualRect(cell).center();
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            } else {
                EXPECT_TRUE(act([&] { grid->OnEditButtonClick(); }));
            }
            const auto picks = interaction.entries(testsupport::ScriptedInteraction::Kind::Pick);
            EXPECT_EQ(picks.size(), 1);
            EXPECT_EQ(picks.value(0).text, u"Mensagem"_s);
            EXPECT_EQ(form->qryMensagem->recordSet().recordCount(), active.size());
            EXPECT_EQ(messages->fieldByName(kText)->asString(),
                      c.row < 0 ? current : active.at(c.row));
            EXPECT_EQ(messages->state(), QString::fromLatin1(c.state));
            if (c.row >= 0 && !c.newTyped)
                keysAfter = keysOf();
            messages->post();
            EXPECT_EQ(texts(*messages), c.after);
            messages->first();
        }
        editor.close();
    });
    EXPECT_EQ(loaded, QStringList{saved});
    EXPECT_FALSE(keysBefore.isEmpty());
    EXPECT_EQ(keysAfter, keysBefore) << "only the text is copied";
    EXPECT_EQ(form->cdsImpostoPadrao->state(), u"edit"_s);
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

// With no message yet, the cell's button starts a new one with the chosen text.
TEST_F(MessageChoiceTest, ChoosingOnAnEmptyListAddsTheChosenMessage)
{
    store({});
    QString state;
    QStringList loaded, chosen;
    openEditor(u"IP"_s, [&](TfrmMsgRegraFisc &editor) {
        loaded = texts(*messages);
        interaction.chooseRow(0);
        EXPECT_TRUE(act([&] { editor.dbgPadrao->OnEditButtonClick(); }));
        state = messages->state();
        editor.sbtConfirmarClick();
        chosen = texts(*messages);
        editor.close();
    });
    EXPECT_EQ(loaded, QStringList());
    EXPECT_EQ(state, u"insert"_s);
    EXPECT_EQ(chosen, QStringList{active.at(0)});
    EXPECT_EQ(text(*form->cdsImpostoPadrao, u"CDMENSAGEM"), u"S"_s);
}
