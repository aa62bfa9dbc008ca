#include "CfopGridScreen.h"

using namespace Qt::StringLiterals;

// A flag of a saved default record ticked by a click or the space bar is posted at once: the
// interstate rule refuses it on a record within the state, clearing both flags and keeping the
// record in editing; a CFOP no longer registered is refused with the flag left ticked; on an
// interstate record the server stores it.
TEST_F(CfopGridScreenTest, ATickedFlagOfASavedRecordIsPostedAtOnce)
{
    const char *const interstateOnly =
        "Diferencial de alíquota é utilizado somente em operações interestaduais.";
    const struct
    {
        const char *scope;
        const char *cfop;
        bool bySpace;
        const char *refusal;  // none: saved
        const char *flagAfter;
    } cases[] = {
        {"E", "102", false, interstateOnly, "N"},
        {"E", "102", true, interstateOnly, "N"},
        {"I", "999", false, "CFOP não cadastrado.", "S"},
        {"I", "999", true, "CFOP não cadastrado.", "S"},
        {"I", "102", false, nullptr, "S"},
        {"I", "102", true, nullptr, "S"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.scope) + " " + c.cfop + (c.bySpace ? " space" : " click"));
        exec(u"DELETE FROM CFOPREGRAPADRAO WHERE CDREGRAFISC = '0000000005'"_s);
        addRecord(Padrao, c.scope, "N", c.cfop);
        showLevel(Padrao);
        ASSERT_EQ(set->recordCount(), 1);
        interaction.clear();
        if (c.bySpace) {
            grid->setSelectedField(u"IDDIFEALIQ");
            press(Qt::Key_Space);
        } else {
            click(u"IDDIFEALIQ");
        }
        const QString stored =
            u"SELECT COUNT(*) FROM CFOPREGRAPADRAO WHERE CDREGRAFISC = "
            "'0000000005' AND IDDIFEALIQ = 'S'"_s;
        if (c.refusal) {
            EXPECT_EQ(lastError(), QString::fromUtf8(c.refusal));
            EXPECT_EQ(set->state(), u"edit"_s);
            EXPECT_EQ(text(u"IDDIFEALIQ"), QString::fromLatin1(c.flagAfter));
            EXPECT_EQ(text(u"IDDIFALIQCUSPR"), u"N"_s);
            EXPECT_EQ(count(stored), 0);
            set->cancel();
        } else {
            EXPECT_TRUE(lastError().isEmpty()) << lastError().toStdString();
            EXPECT_EQ(set->state(), u"browse"_s);
            EXPECT_EQ(count(stored), 1);
            // Loaded again, the level shows what the server kept.
            showLevel(Padrao);
            ASSERT_EQ(set->recordCount(), 1);
            EXPECT_EQ(text(u"IDDIFEALIQ"), u"S"_s);
            EXPECT_EQ(text(u"IDDIFALIQCUSPR"), u"N"_s);
        }
        EXPECT_EQ(interaction.busyDepth(), 0);
    }
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

// On an empty level (no row to click) the space bar on a flag's column starts a new record,
// which the level's first check refuses: the record stays, being inserted, with the flag
// ticked.
TEST_F(CfopGridScreenTest, ATickedFlagOnAnEmptyLevelStartsARecordItsFirstCheckRefuses)
{
    const struct
    {
        Level level;
        const char *refusal;
    } cases[] = {
        {Padrao, "CFOP deve ser informado"},
        {Ncm, "Classificação Fiscal deve ser informada."},
        {Produto, "Produto deve ser informado."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal);
        showLevel(c.level);
        ASSERT_TRUE(set->isEmpty());
        interaction.clear();
        grid->setSelectedField(u"IDDIFALIQCUSPR");
        ASSERT_EQ(grid->selectedField(), u"IDDIFALIQCUSPR"_s);
        press(Qt::Key_Space);
        EXPECT_EQ(lastError(), QString::fromUtf8(c.refusal));
        EXPECT_EQ(set->state(), u"insert"_s);
        EXPECT_EQ(text(u"IDDIFALIQCUSPR"), u"S"_s);
        EXPECT_EQ(text(u"IDCFOPINTEREST"), u"T"_s);  // the new record's own values
        set->cancel();
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CFOPREGRAPADRAO WHERE CDREGRAFISC = '0000000005'"_s), 0);
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}
