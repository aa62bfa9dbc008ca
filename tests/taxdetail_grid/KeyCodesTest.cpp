/*
 * Checks how typed characters become column codes. codeOfKey is a plain lookup by column, key and
 * PMC base, and isKeyCodedColumn tells which columns take such keys. ExemptionReasonKeys does keep
 * state: a first digit waits for a second one until the timer given to it fires, so the tests type
 * whole sequences and fire the timer by hand. Its static passes() filters characters without that
 * state.
 */
#include "taxdetail/KeyCodes.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using taxdetail::codeOfKey;

TEST(KeyCodes, EachCodedColumnTakesItsOwnKeys)
{
    const struct
    {
        const char16_t *field;
        char key;
        // Matters to the two PMC comparisons: the key 2 on IDCONSMVAPMC gives "2" with it and
        // nothing without it.
        bool pmcBase;
        const char *code;  // "" when the key selects nothing
    } cases[] = {
        {u"IDCSTINTEREST", 'e', false, "E"},
        {u"IDCSTINTEREST", 'I', false, "I"},
        {u"IDCSTINTEREST", 't', false, "T"},
        {u"IDCSTINTEREST", 'n', false, ""},
        {u"IDCSTINTERNA", 'n', false, "N"},
        {u"IDCSTINTERNA", 'i', false, "I"},
        {u"IDCSTINTERNA", 'e', false, ""},
        {u"IDMODBCNFE", '0', false, "0"},
        {u"IDMODBCNFE", '3', false, "3"},
        {u"IDMODBCNFE", '4', false, ""},
        {u"IDMODBCSTNFE", '6', false, "6"},
        {u"IDMODBCSTNFE", '7', false, ""},
        {u"IDTRATIMPST", '2', false, "2"},
        {u"IDTRATIMPST", '3', false, ""},
        {u"IDTIPOORIGFISC", 'e', false, "E"},
        {u"IDTIPOORIGFISC", 'T', false, "T"},
        {u"IDTIPODESTFISC", 't', false, "T"},
        {u"IDTIPODESTFISC", 'x', false, ""},
        // The CFOP grids' state scope.
        {u"IDCFOPINTEREST", 'i', false, "I"},
        {u"IDCFOPINTEREST", 'E', false, "E"},
        {u"IDCFOPINTEREST", 't', false, "T"},
        {u"IDCFOPINTEREST", 'n', false, ""},
        {u"IDCFOPINTEREST", '1', false, ""},
        // The PMC comparisons only on a record whose base is the PMC.
        {u"IDCONSMVAPMC", '2', true, "2"},
        {u"IDCONSMVAPMC", '2', false, ""},
        {u"IDCONSCOMPBCPMC", '4', true, "4"},
        {u"IDCONSCOMPBCPMC", '5', true, ""},
        // Letters are codes only where the column upper-cases them.
        {u"IDMODBCNFE", 'e', false, ""},
        {u"CDFISCAL", '1', false, ""},
    };
    // Letters are typed in both cases but come back in upper case: 'e' on IDCSTINTEREST gives "E".
    // A key that is valid for one column can be refused by its neighbour, as 'n' is for
    // IDCSTINTEREST but not for IDCSTINTERNA.
    for (const auto &c : cases)
        EXPECT_EQ(codeOfKey(c.field, QLatin1Char(c.key), c.pmcBase), QString::fromLatin1(c.code))
            << QString::fromUtf16(c.field).toStdString() << " " << c.key;
}

// The tax detail grids' ten and the CFOP grids' one.
TEST(KeyCodes, TheCodedColumnsAreTheElevenWithKeySelection)
{
    // IDMOTIDESSTNFE counts as coded although the codeOfKey table above has no row for it.
    for (const char16_t *field :
         {u"IDCSTINTEREST", u"IDCSTINTERNA", u"IDMODBCNFE", u"IDMODBCSTNFE", u"IDMOTIDESSTNFE",
          u"IDTRATIMPST", u"IDTIPOORIGFISC", u"IDTIPODESTFISC", u"IDCONSMVAPMC", u"IDCONSCOMPBCPMC",
          u"IDCFOPINTEREST"})
        EXPECT_TRUE(taxdetail::isKeyCodedColumn(field)) << QString::fromUtf16(field).toStdString();
    // IDPMCBASECA is a flag, toggled rather than given a code by key.
    for (const char16_t *field : {u"CDFISCAL", u"CDMENSAGEM", u"IDPMCBASECA", u"CDSITUTRIB"})
        EXPECT_FALSE(taxdetail::isKeyCodedColumn(field)) << QString::fromUtf16(field).toStdString();
}

// Characters typed one after the other; "~" is the timer firing in between.
TEST(ExemptionReasonKeys, OneOrTwoDigitsWithinTheTimersInterval)
{
    // The second digit settles the two-digit code: 1 then 6 writes 16, and so does 2 then 6, while
    // 1 then 3 writes nothing. Either way the wait is over, so in "166" the last 6 starts anew and
    // writes 6. A 0 or 2 typed first writes nothing but still waits.
    const struct
    {
        const char *typed;
        const char *writes;  // what each character wrote, "-" for nothing
        bool waitingAfter;
    } cases[] = {
        {"1", "1", true},      {"16", "1,16", false},   {"10", "1,10", false},
        {"11", "1,11", false}, {"12", "1,12", false},   {"13", "1,-", false},
        {"30", "3,10", false}, {"9", "9", true},        {"0", "-", true},
        {"2", "-", true},      {"26", "-,16", false},   {"1~6", "1,6", true},
        {"3~0", "3,-", true},  {"166", "1,16,6", true}, {"1~", "1", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        QTimer timer;
        timer.setInterval(1000);
        // Works on the caller's timer, which therefore has to be declared first and outlive it.
        taxdetail::ExemptionReasonKeys keys(timer);
        EXPECT_FALSE(keys.waiting());
        QStringList writes;
        for (const char *p = c.typed; *p; ++p) {
            if (*p == '~') {
                ASSERT_TRUE(timer.isActive());
                // Emits the signal directly, so no test waits a real second. This does not stop
                // the timer, so after "1~" it is the class's own handler that ends the waiting.
                ASSERT_TRUE(QMetaObject::invokeMethod(&timer, "timeout"));
                continue;
            }
            const QString code = keys.type(QLatin1Char(*p));
            // The dash keeps a place for a character that wrote nothing, so "13" reads "1,-".
            writes << (code.isEmpty() ? u"-"_s : code);
        }
        EXPECT_EQ(writes.join(u','), QString::fromLatin1(c.writes));
        EXPECT_EQ(keys.waiting(), c.waitingAfter);
        if (keys.waiting()) {
            // The class may start and stop the timer but must leave its interval alone.
            EXPECT_EQ(timer.interval(), 1000);
        }
    }
}

TEST(ExemptionReasonKeys, OnlyDigitsAndTheMovingKeysPass)
{
    // The control characters are Tab (9), Enter (13) and the one Ctrl+V sends (22). Backspace (8)
    // is among the refused ones below. A 0 passes although, typed first, it writes nothing.
    for (const char c : {'0', '5', '9', char(9), char(13), char(22)})
        EXPECT_TRUE(taxdetail::ExemptionReasonKeys::passes(QLatin1Char(c))) << int(c);
    for (const char c : {'a', 'E', ' ', '-', ',', char(8)})
        EXPECT_FALSE(taxdetail::ExemptionReasonKeys::passes(QLatin1Char(c))) << int(c);
}
