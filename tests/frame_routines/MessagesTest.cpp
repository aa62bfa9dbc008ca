/*
 * Reads a message catalogue from the Qt resources and checks the lookup of texts by key. A line is
 * split at its first bar into key and text; keys are matched without regard to case or outer
 * spaces, while texts keep theirs. A missing key or catalogue gives a text that names it instead
 * of failing. ShowMsg passes the found text to the installed interaction and returns the button it
 * answers.
 */
#include "frame/core/Messages.h"
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

using namespace frame;
using testsupport::ScriptedInteraction;

namespace {

const QString kCatalogue = QStringLiteral(":/messages/TESTE.msg");

}  // namespace

TEST(Messages, LooksUpKeysIgnoringCase)
{
    const Messages msg(kCatalogue);
    ASSERT_TRUE(msg.isLoaded());
    // The last key has a space at either end, which the lookup must drop.
    for (const char *key : {"Regra_DINF", "regra_dinf", "REGRA_DINF", " Regra_Dinf "})
        EXPECT_EQ(msg.Msg(QString::fromLatin1(key)), QStringLiteral("Regra deve ser informada."))
            << key;
}

TEST(Messages, ReadsEachLineByItsFirstBar)
{
    const Messages msg(kCatalogue);
    // A text may hold bars of its own (title and empty-list text of a lookup).
    EXPECT_EQ(msg.Msg(QStringLiteral("Mens")),
              QStringLiteral("Mensagem|Não há mensagem cadastrada."));
    // The spaces at both ends belong to the text, so trimming a whole line on loading would break
    // this.
    EXPECT_EQ(msg.Msg(QStringLiteral("Espacos")),
              QStringLiteral("  texto com espaços nas pontas  "));
    EXPECT_EQ(msg.Msg(QStringLiteral("Duas_Linhas")),
              QStringLiteral("Primeira linha\nSegunda linha"));
    EXPECT_EQ(msg.Msg(QStringLiteral("Windows")), QStringLiteral("Fim de linha CRLF"));
    EXPECT_EQ(msg.Msg(QStringLiteral("conf_excl")), QStringLiteral("Confirma a exclusão?"));
    // Blank lines, lines without a bar, comments and repeats add nothing.
    EXPECT_EQ(msg.count(), 6);
    EXPECT_FALSE(msg.contains(QStringLiteral("#Comentario")));
}

TEST(Messages, MissingKeyOrCatalogueGivesATextNamingIt)
{
    const Messages msg(kCatalogue);
    EXPECT_FALSE(msg.contains(QStringLiteral("Nao_Existe")));
    const QString text = msg.Msg(QStringLiteral("Nao_Existe"));
    EXPECT_TRUE(text.contains(QStringLiteral("Nao_Existe")));
    EXPECT_TRUE(text.contains(kCatalogue));

    // Construction does not throw for a catalogue that is not there; isLoaded tells, and Msg still
    // answers.
    const Messages none(QStringLiteral(":/messages/NAOHA.msg"));
    EXPECT_FALSE(none.isLoaded());
    EXPECT_TRUE(none.Msg(QStringLiteral("Regra_DINF")).contains(QStringLiteral("Regra_DINF")));
    EXPECT_TRUE(none.Msg(QStringLiteral("Regra_DINF")).contains(QStringLiteral("NAOHA.msg")));
}

TEST(Messages, ShowMsgShowsTheTextAndReturnsTheButton)
{
    ScriptedInteraction ui;
    const ScopedInteraction installed(ui);
    const Messages msg(kCatalogue);
    // Answers are queued and used up in order: Yes goes to the first ShowMsg, No to the second.
    ui.answerButton(MsgResult::Yes);
    ui.answerButton(MsgResult::No);

    EXPECT_EQ(msg.ShowMsg(QStringLiteral("CONF_EXCL"), MsgType::Confirmation, MsgButtons::YesNo, 0),
              MsgResult::Yes);
    EXPECT_EQ(msg.ShowMsg(QStringLiteral("conf_excl"), MsgType::Confirmation, MsgButtons::YesNo, 0),
              MsgResult::No);
    ASSERT_EQ(ui.log().size(), 2);
    EXPECT_EQ(ui.log().at(0).text, QStringLiteral("Confirma a exclusão?"));
    EXPECT_EQ(ui.log().at(0).icon, Interaction::Icon::Question);
    EXPECT_TRUE(ui.unexpected().isEmpty());
}
