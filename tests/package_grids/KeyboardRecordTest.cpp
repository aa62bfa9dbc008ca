/*
 * Drives the default grid through key events alone, using the fixture's press, type and tabTo, and
 * reads the outcome back from the record set, the screen's timer and the database. Both tests
 * start from the empty, focused grid that the fixture leaves and enter insertion with the Insert
 * key.
 */
#include "DetailGridScreen.h"

#include <QTimer>

using namespace Qt::StringLiterals;

TEST_F(DetailGridScreenTest, AWholeDefaultRecordIsTypedFromTheKeyboardAlone)
{
    // Taken before Insert, so that before + 1 stands for the one posted record.
    const int before = set->recordCount();
    press(Qt::Key_Insert);
    ASSERT_EQ(set->state(), u"insert"_s);
    // In column order; each field reached by Tab alone.
    const struct
    {
        // typed and stored differ where lower case goes in and upper case is expected, as with
        // "pr" and "PR".
        const char16_t *field;
        const char *typed;
        const char *stored;
    } script[] = {
        {u"CDFISCAL", "1", "1"},         {u"CDSITUTRIB", "00", "00"},
        {u"CDFISCOPER", "102", "102"},   {u"IDTIPOORIGFISC", "e", "E"},
        {u"CDPAISORIG", "1058", "1058"}, {u"SGESTAORIG", "pr", "PR"},
        {u"IDTIPODESTFISC", "e", "E"},   {u"CDPAISDEST", "1058", "1058"},
        {u"SGESTADEST", "pr", "PR"},     {u"IDCSTINTEREST", "e", "E"},
        {u"IDCSTINTERNA", "n", "N"},     {u"VRALIQUOTA", "18", "18"},
        {u"IDMODBCNFE", "0", "0"},       {u"IDMODBCSTNFE", "6", "6"},
        {u"IDMOTIDESSTNFE", "16", "16"},
    };
    for (const auto &step : script) {
        SCOPED_TRACE(QString::fromUtf16(step.field).toStdString());
        // tabTo returns at once when the cursor already stands on the field, so the step works
        // whether or not the typing moved the cursor on.
        ASSERT_TRUE(tabTo(step.field)) << grid->selectedField().toStdString();
        type(step.typed);
    }
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    EXPECT_EQ(set->state(), u"browse"_s) << lastError().toStdString();
    EXPECT_TRUE(lastError().isEmpty()) << lastError().toStdString();
    EXPECT_EQ(set->recordCount(), before + 1);
    for (const auto &step : script)
        EXPECT_EQ(set->fieldByName(step.field)->asString(), QString::fromLatin1(step.stored))
            << QString::fromUtf16(step.field).toStdString();
    // The starting values the keys left alone.
    EXPECT_EQ(set->fieldByName(u"IDTRATIMPST")->asString(), QString());
    EXPECT_EQ(set->fieldByName(u"CDMENSAGEM")->asString(), u"N"_s);
    // The post's save stored it, as typed.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM DADOSFISCPADRAO WHERE CDREGRAFISC = '0000000005' AND "
                    "CDIMPOSTO = '01' AND CDFISCOPER = '102' AND SGESTAORIG = 'PR' AND "
                    "IDMOTIDESSTNFE = '16'"_s),
              1);
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

TEST_F(DetailGridScreenTest, TheExemptionTimerIsOneNamedComponentIdleAtStart)
{
    const auto timers = form->findChildren<QTimer *>(u"timBuscaMotivoDesonera"_s);
    ASSERT_EQ(timers.size(), 1);
    EXPECT_FALSE(timers.first()->isActive());
    EXPECT_EQ(timers.first()->interval(), 1000);
    // The three grids share it: a first digit in one waits, whichever grid it was.
    press(Qt::Key_Insert);
    ASSERT_TRUE(tabTo(u"IDMOTIDESSTNFE"));
    type("1");
    // A lone 1 may still be the start of a longer code, such as the 16 typed in the test above.
    EXPECT_TRUE(timers.first()->isActive());
}
