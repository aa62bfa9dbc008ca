#include "RuleListsScreen.h"

#include "frame/core/Query.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;
using Kind = testsupport::ScriptedInteraction::Kind;
using State = frame::RecordSet::State;

namespace {

const QString kRequired = u"Mensagem deve ser informada."_s;
const QString kDeactivated = u"Atenção! Regra fiscal desativada."_s;
const QString kRegistered = u"ICMS retido por substituição tributária."_s;

}  // namespace

// The sales rule's messages: one, seeded.
class RuleMessagesTest : public RuleListsScreenTest
{
protected:
    void SetUp() override
    {
        RuleListsScreenTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(form);
        messages = form->cdsMensagemRegra;
        grid = form->dbgMensagem;
        showRuleList(kSalesRule, form->tshMensagem, grid);
        ASSERT_EQ(column(*messages, u"DSMENSREGRAFISC"),
                  QStringList{QString::fromUtf16(kSalesText)});
    }

    // Types into the text cell's editor after what it holds.
    void typeAtEnd(const QString &typed)
    {
        ASSERT_EQ(grid->selectedField(), u"DSMENSREGRAFISC"_s);
        grid->openEditor();
        ASSERT_TRUE(grid->isEditorOpen());
        press(Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        press(Qt::Key_Return);  // into the field
    }
    bool confirm()
    {
        press(form->mnuConfirmar);
        return messages->dsState() == State::Browse;
    }
    static QString numberOf(const QString &message)
    {
        QSqlQuery query(database());
        query.prepare(u"SELECT NRMENSREGRAFISC FROM MENSREGRAFISC WHERE DSMENSREGRAFISC = ?"_s);
        query.addBindValue(message);
        return query.exec() && query.next() ? query.value(0).toString() : QString();
    }

    frame::RecordSet *messages = nullptr;
    frame::DbGrid *grid = nullptr;
};

// After the save the list is read again and the new row found by the number the server
// gave it, wherever that number puts it.
TEST_F(RuleMessagesTest, ANewMessageIsPositionedOnByTheServersNumber)
{
    // Another user's message numbered after every new one.
    exec(
        u"INSERT INTO MENSREGRAFISC (CDREGRAFISC, NRMENSREGRAFISC, DSMENSREGRAFISC) "
        "VALUES ('0000000001', '9999999999', 'De outro usuário')"_s);
    press(form->mnuIncluir);
    ASSERT_EQ(messages->dsState(), State::Insert);
    typeAtEnd(u"Nova mensagem"_s);
    ASSERT_TRUE(confirm()) << lastMessage().toStdString();
    EXPECT_EQ(log.methods(), (QStringList{u"setMensagemRegra"_s, u"getMensagemRegra"_s}));
    const QString number = numberOf(u"Nova mensagem"_s);
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(
        column(*messages, u"DSMENSREGRAFISC"),
        (QStringList{QString::fromUtf16(kSalesText), u"Nova mensagem"_s, u"De outro usuário"_s}));
    EXPECT_EQ(text(*messages, u"NRMENSREGRAFISC"), number);
    EXPECT_EQ(messages->recNo(), 2);
    EXPECT_EQ(text(*messages, u"CDREGRAFISC"), QString::fromLatin1(kSalesRule));
    EXPECT_EQ(messages->changeCount(), 0);
    // The status refresh ran: the rule shows inactive, as the server stored it.
    EXPECT_EQ(interaction.texts().filter(kDeactivated).size(), 1);
    EXPECT_EQ(text(*form->cdsRegra, u"IDATIVREGRAFISC"), u"N"_s);
    EXPECT_EQ(storedActive(kSalesRule), u"N"_s);
}

TEST_F(RuleMessagesTest, AMessageWithoutTextIsRefusedBeforeAnythingIsSent)
{
    for (const QString &typed : {QString(), u"   "_s}) {
        SCOPED_TRACE(typed.toStdString());
        interaction.clear();
        press(form->mnuIncluir);
        if (!typed.isEmpty())
            typeAtEnd(typed);
        EXPECT_FALSE(confirm());
        EXPECT_EQ(interaction.texts(), QStringList{kRequired});
        EXPECT_EQ(messages->dsState(), State::Insert);
        EXPECT_TRUE(log.calls().isEmpty());
        grid->cancelEditor();
        messages->cancel();
    }
    EXPECT_EQ(storedMessages(), QStringList{QString::fromUtf16(kSalesText)});
}

// The edit button and the double click offer the active registered messages; a choice
// replaces the text, which can then be edited up to the field's 150 characters; no
// choice leaves the row in edit as it was.
TEST_F(RuleMessagesTest, ARegisteredMessageIsCopiedAndThenEditedFreely)
{
    const QRect cell =
        grid->visualRect(grid->model()->index(0, grid->columnIndex(u"DSMENSREGRAFISC")));
    const struct
    {
        const char *way;
        std::function<void()> open;
    } ways[] = {
        {"edit button", [&] { act(grid->OnEditButtonClick); }},
        {"double click",
         [&] { QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center()); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        interaction.clear();
        interaction.cancelPick();
        way.open();
        ASSERT_EQ(interaction.entries(Kind::Pick).size(), 1);
        EXPECT_EQ(interaction.entries(Kind::Pick).first().text, u"Mensagem"_s);
        EXPECT_EQ(messages->dsState(), State::Edit);
        EXPECT_EQ(text(*messages, u"DSMENSREGRAFISC"), QString::fromUtf16(kSalesText));
        messages->cancel();
    }
    // Only the active ones are offered, in code order.
    EXPECT_EQ(column(form->qryMensagem->recordSet(), u"CDMENSAGEM"),
              (QStringList{u"001"_s, u"002"_s, u"003"_s}));

    interaction.chooseRow(1);
    ASSERT_TRUE(act(grid->OnEditButtonClick));
    EXPECT_EQ(text(*messages, u"DSMENSREGRAFISC"), kRegistered);
    const QString added(150, u'x');
    typeAtEnd(added);
    ASSERT_TRUE(confirm()) << lastMessage().toStdString();
    const QString expected = QString(kRegistered + added).left(150);
    EXPECT_EQ(storedMessages(), QStringList{expected});
    EXPECT_EQ(text(*messages, u"DSMENSREGRAFISC"), expected);
    EXPECT_EQ(text(*messages, u"NRMENSREGRAFISC"), QString::fromLatin1(kSalesMessage));
}

// A delete is saved alone: no reload follows it.
TEST_F(RuleMessagesTest, ADeletedMessageIsSavedAtOnce)
{
    interaction.answerButton(6);  // "Confirma a exclusão do registro?"
    press(form->mnuExcluir);
    EXPECT_TRUE(messages->isEmpty());
    EXPECT_EQ(log.methods(), QStringList{u"setMensagemRegra"_s});
    EXPECT_TRUE(storedMessages().isEmpty());
    EXPECT_EQ(messages->changeCount(), 0);
    EXPECT_EQ(interaction.texts().filter(kDeactivated).size(), 1);
    EXPECT_EQ(storedActive(kSalesRule), u"N"_s);
}
