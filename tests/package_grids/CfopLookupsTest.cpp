#include "CfopGridScreen.h"

#include "copyexport/Cli_vtr80914.h"

using namespace Qt::StringLiterals;

// A new NCM or product CFOP record takes its key from a list, by the key column's button or a
// double click: the NCM table comes from the server when it is empty, the products from the
// suite's database.
TEST_F(CfopGridScreenTest, TheKeyOfANewRecordIsPickedByButtonOrDoubleClick)
{
    const struct
    {
        Level level;
        bool byDoubleClick;
        const char16_t *key;
        const char *title;
        std::initializer_list<const char16_t *> written;
    } cases[] = {
        {Ncm, false, u"CDCLASFISC", "Classificação Fiscal (NCM)", {u"CDCLASFISC", u"DSCLASFISC"}},
        {Ncm, true, u"CDCLASFISC", "Classificação Fiscal (NCM)", {u"CDCLASFISC", u"DSCLASFISC"}},
        {Produto, false, u"CDARVPROD", "Produto", {u"CDARVPROD", u"NMPRODUTO", u"CDPRODUTO"}},
        {Produto, true, u"CDARVPROD", "Produto", {u"CDARVPROD", u"NMPRODUTO", u"CDPRODUTO"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.key).toStdString() + (c.byDoubleClick ? " dbl" : ""));
        form->cdsClasFisc->createEmpty();  // the NCM list is read again from the server
        showLevel(c.level);
        form->sbtIncluirClick();
        ASSERT_EQ(set->state(), u"insert"_s);
        ASSERT_EQ(grid->selectedField(), QString::fromUtf16(c.key));
        interaction.clear();
        interaction.chooseRow(0);
        if (c.byDoubleClick)
            click(c.key, true);
        else
            ASSERT_TRUE(frame::guarded(u"button"_s, [&] { grid->OnEditButtonClick(); }));
        const auto picks = interaction.entries(testsupport::ScriptedInteraction::Kind::Pick);
        ASSERT_EQ(picks.size(), 1);
        EXPECT_EQ(picks.first().text, QString::fromUtf8(c.title));
        EXPECT_EQ(set->state(), u"insert"_s);
        for (const char16_t *field : c.written)
            EXPECT_FALSE(text(field).isEmpty()) << QString::fromUtf16(field).toStdString();
        EXPECT_EQ(form->cdsClasFisc->isEmpty(), c.level != Ncm);
        EXPECT_EQ(interaction.busyDepth(), 0);
        grid->cancelEditor();
        set->cancel();
    }
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

// A list closed without a choice leaves a saved record as it was.
TEST_F(CfopGridScreenTest, ALookupWithoutAChoiceChangesNothing)
{
    addRecord(Produto, "I");
    showLevel(Produto);
    ASSERT_EQ(set->recordCount(), 1);
    const QString saved = text(u"CDARVPROD");
    interaction.cancelPick();
    click(u"CDARVPROD", true);
    EXPECT_EQ(interaction.entries(testsupport::ScriptedInteraction::Kind::Pick).size(), 1);
    EXPECT_EQ(set->state(), u"browse"_s);
    EXPECT_EQ(text(u"CDARVPROD"), saved);
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

// The message column's button opens the message editor on the level's context.
TEST_F(CfopGridScreenTest, TheMessageColumnOpensTheEditorOnTheLevelsContext)
{
    const struct
    {
        Level level;
        const char *context;
    } cases[] = {{Padrao, "CP"}, {Ncm, "CN"}, {Produto, "CR"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.context);
        addRecord(c.level, "I");
        showLevel(c.level);
        ASSERT_EQ(set->recordCount(), 1);
        grid->setSelectedField(u"CDMENSAGEM");
        ASSERT_EQ(grid->selectedField(), u"CDMENSAGEM"_s);
        QString shown;
        interaction.answerModal([&](QWidget *w) {
            shown = w->objectName();
            return 0;
        });
        ASSERT_TRUE(frame::guarded(u"button"_s, [&] { grid->OnEditButtonClick(); }));
        EXPECT_EQ(shown, u"frmMsgRegraFisc"_s);
        EXPECT_EQ(Cli_vtr80914::unit().stTela, QString::fromLatin1(c.context));
        EXPECT_TRUE(interaction.entries(testsupport::ScriptedInteraction::Kind::Pick).isEmpty());
        if (set->state() != u"browse")
            set->cancel();
    }
}
