#include "CfopGridScreen.h"

using namespace Qt::StringLiterals;

// Leaving a typed column of a new record runs the column's check without its "required"
// switch: a refused code keeps the cursor in the column, an accepted one fills what it names.
TEST_F(CfopGridScreenTest, LeavingATypedColumnOfANewRecordChecksIt)
{
    const struct
    {
        Level level;
        const char16_t *field;
        const char *typed;
        const char *refusal;  // none: accepted
        const char16_t *named;
        const char *stored;
    } cases[] = {
        {Padrao, u"CDFISCOPER", "999", "CFOP não cadastrado.", nullptr, "999"},
        {Padrao, u"CDFISCOPER", "102", nullptr, nullptr, "102"},
        {Ncm, u"CDCLASFISC", "99999999", "Classificação Fiscal não cadastrada.", nullptr,
         "99999999"},
        {Ncm, u"CDCLASFISC", "22030000", nullptr, u"DSCLASFISC", "22030000"},
        {Produto, u"CDARVPROD", "99.999", "Produto não cadastrado.", nullptr, "99.999"},
        {Produto, u"CDARVPROD", "01.002", nullptr, u"NMPRODUTO", "01.002"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        showLevel(c.level);
        form->sbtIncluirClick();
        ASSERT_EQ(set->state(), u"insert"_s);
        ASSERT_EQ(grid->selectedField(), QString::fromUtf16(c.field));
        interaction.clear();
        for (const char *typed = c.typed; *typed; ++typed)
            type(*typed);
        press(Qt::Key_Tab);
        EXPECT_EQ(text(c.field), QString::fromLatin1(c.stored));
        EXPECT_EQ(set->state(), u"insert"_s);
        if (c.refusal) {
            EXPECT_EQ(lastError(), QString::fromUtf8(c.refusal));
            EXPECT_EQ(grid->selectedField(), QString::fromUtf16(c.field));
        } else {
            EXPECT_TRUE(lastError().isEmpty()) << lastError().toStdString();
            EXPECT_NE(grid->selectedField(), QString::fromUtf16(c.field));
        }
        if (c.named) {
            EXPECT_FALSE(text(c.named).trimmed().isEmpty());
        }
        EXPECT_EQ(interaction.busyDepth(), 0);
        grid->cancelEditor();
        set->cancel();
    }
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

// In a saved product record the product column is not checked again on leaving.
TEST_F(CfopGridScreenTest, LeavingTheKeyOfASavedProductRecordChecksNothing)
{
    addRecord(Produto, "I");
    showLevel(Produto);
    ASSERT_EQ(set->recordCount(), 1);
    grid->setSelectedField(u"CDARVPROD");
    interaction.clear();
    press(Qt::Key_Tab);
    EXPECT_EQ(grid->selectedField(), u"NMPRODUTO"_s);
    EXPECT_EQ(set->state(), u"browse"_s);
    EXPECT_TRUE(interaction.entries(testsupport::ScriptedInteraction::Kind::Message).isEmpty());
}
