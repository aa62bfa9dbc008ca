/*
 * Sends keys to the grids and checks which ones write a code, which are ignored and whether the
 * record goes into edit. The tests share one stored record, opened at a level by the fixture, and
 * follow one path: select a cell, type, then compare value and state. Loops cancel after each case
 * so the next starts from the stored values again. Tests on shared rules run for several levels
 * through the test parameter; those on range and state cells open one level only.
 */
#include "GridFixture.h"

#include "frame/core/RecordSet.h"

using namespace Qt::StringLiterals;
using State = frame::RecordSet::State;

namespace {

// A stored record with the values of a new one, a PMC base and a destination.
const QHash<QString, QVariant> kStored = {
    {u"CDCLASFISC"_s, u"01012100"_s}, {u"CDARVPROD"_s, u"1.01"_s},
    {u"IDCSTINTEREST"_s, u"T"_s},     {u"IDCSTINTERNA"_s, u"T"_s},
    {u"IDMODBCNFE"_s, u"3"_s},        {u"IDMODBCSTNFE"_s, u"4"_s},
    {u"IDMOTIDESSTNFE"_s, u"9"_s},    {u"IDTRATIMPST"_s, u"0"_s},
    {u"IDPMCBASECA"_s, u"S"_s},       {u"IDCONSMVAPMC"_s, u"3"_s},
    {u"IDCONSCOMPBCPMC"_s, u"3"_s},   {u"IDTIPOORIGFISC"_s, u"T"_s},
    {u"IDTIPODESTFISC"_s, u"E"_s},    {u"CDPAISORIG"_s, u"1058"_s},
    {u"NMPAISORIG"_s, u"Brasil"_s},   {u"CDPAISDEST"_s, u"1058"_s},
    {u"NMPAISDEST"_s, u"Brasil"_s},   {u"SGESTADEST"_s, u"PR"_s},
    {u"CDMUNIDEST"_s, u"4106"_s},     {u"NMMUNIDEST"_s, u"Curitiba"_s},
    {u"CDMENSAGEM"_s, u"S"_s},
};

// The parameter is the level index passed to open(), so every test here runs against each level
// listed in the instantiation.
class GridKeysTest : public GridFixture, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override { open(GetParam(), {kStored}); }
};

}  // namespace

// Each key typed on the stored record, which goes into edit when a key writes a code.
TEST_P(GridKeysTest, SingleKeysWriteTheirCodes)
{
    // Refused keys sit beside accepted ones: "n" writes "N" to IDCSTINTERNA, while "E" is no code
    // there and leaves the stored "T".
    const struct
    {
        const char16_t *field;
        const char *typed;
        const char *stored;  // the field afterwards
    } cases[] = {
        {u"IDCSTINTEREST", "e", "E"},  {u"IDCSTINTEREST", "i", "I"}, {u"IDCSTINTEREST", "x", "T"},
        {u"IDCSTINTERNA", "n", "N"},   {u"IDCSTINTERNA", "E", "T"},  {u"IDMODBCNFE", "0", "0"},
        {u"IDMODBCNFE", "4", "3"},     {u"IDMODBCSTNFE", "6", "6"},  {u"IDMODBCSTNFE", "a", "4"},
        {u"IDTRATIMPST", "2", "2"},    {u"IDTRATIMPST", "3", "0"},   {u"IDTIPOORIGFISC", "e", "E"},
        {u"IDCONSMVAPMC", "2", "2"},   {u"IDCONSMVAPMC", "5", "3"},  {u"IDCONSCOMPBCPMC", "4", "4"},
        {u"IDMOTIDESSTNFE", "3", "3"}, {u"CDMENSAGEM", "x", "S"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString() + " " + c.typed);
        select(c.field);
        type(QString::fromLatin1(c.typed));
        EXPECT_EQ(value(c.field), QString::fromLatin1(c.stored));
        // The state is derived from the outcome: "e" stores "E", so the record must be in edit;
        // "x" leaves "T", so it must still be browsing. This works only as long as no case types
        // the code already stored.
        EXPECT_EQ(state(), value(c.field) == QString::fromLatin1(c.typed).toUpper()
                               ? State::Edit
                               : State::Browse);
        EXPECT_FALSE(grid->isEditorOpen());  // the character never reaches a cell editor
        // Cancel restores the stored values, and stopping the timer keeps a first digit of
        // IDMOTIDESSTNFE from being joined with a later key.
        set->cancel();
        timer.stop();
    }
}

TEST_P(GridKeysTest, ATypeKeyClearsItsSideEvenWhenTheTypeStaysTheSame)
{
    // The stored type is already "E", so the key changes no code, yet the destination fields must
    // still be emptied.
    select(u"IDTIPODESTFISC");
    type(u"e"_s);
    EXPECT_EQ(value(u"IDTIPODESTFISC"), u"E"_s);
    for (const char16_t *field :
         {u"CDPAISDEST", u"NMPAISDEST", u"SGESTADEST", u"CDMUNIDEST", u"NMMUNIDEST"})
        EXPECT_EQ(value(field), QString()) << QString::fromUtf16(field).toStdString();
    EXPECT_EQ(value(u"NMPAISORIG"), u"Brasil"_s);  // the other side stays
}

TEST_P(GridKeysTest, TheExemptionReasonTakesASecondDigitUntilTheTimerFires)
{
    // Typed in time, "1" and "6" make "16"; with the timer firing between them, "6" starts over
    // and is stored alone. "30" ends as "10", so the first digit is not simply kept. "0" on its
    // own leaves the stored "9", and so does "2" once the timer has fired.
    const struct
    {
        const char *typed;  // "~": the timer fires
        const char *stored;
    } cases[] = {{"16", "16"}, {"1", "1"}, {"30", "10"}, {"1~6", "6"}, {"0", "9"}, {"2~", "9"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        select(u"IDMOTIDESSTNFE");
        for (const char *p = c.typed; *p; ++p) {
            // Raises the timeout signal directly, so the test does not wait for the real interval.
            if (*p == '~')
                ASSERT_TRUE(QMetaObject::invokeMethod(&timer, "timeout"));
            else
                type(QString(QLatin1Char(*p)));
        }
        EXPECT_EQ(value(u"IDMOTIDESSTNFE"), QString::fromLatin1(c.stored));
        set->cancel();
        timer.stop();
    }
}

TEST_P(GridKeysTest, WithoutThePmcBaseTheComparisonsTakeNoKey)
{
    // Posted before the key is typed, so that a record still in browse afterwards shows the key
    // was ignored.
    set->edit();
    setValue(u"IDPMCBASECA", u"N"_s);
    set->post();
    select(u"IDCONSMVAPMC");
    type(u"2"_s);
    EXPECT_EQ(value(u"IDCONSMVAPMC"), u"3"_s);
    EXPECT_EQ(state(), State::Browse);
    EXPECT_EQ(buttonOf(u"IDCONSMVAPMC"), frame::GridColumn::ButtonStyle::None);
}

TEST_P(GridKeysTest, ClearingKeysEmptyAReferenceAndBlankItsName)
{
    const struct
    {
        const char16_t *field;
        const char16_t *name;  // none: the message mark
        Qt::Key key;
    } cases[] = {
        {u"CDPAISORIG", u"NMPAISORIG", Qt::Key_Backspace},
        {u"CDPAISDEST", u"NMPAISDEST", Qt::Key_Space},
        {u"CDMUNIDEST", u"NMMUNIDEST", Qt::Key_Delete},
        {u"CDMENSAGEM", nullptr, Qt::Key_Backspace},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString());
        select(c.field);
        press(c.key);
        // The message mark is a key field: the NCM and product grids keep it outside an
        // insertion.
        const bool locked = !c.name && GetParam() != 0;
        // For example, Backspace on CDMENSAGEM gives an empty mark and an edited record at level
        // 0, but at levels 1 and 2 the "S" stays and the record is still in browse.
        EXPECT_EQ(value(c.field),
                  locked ? kStored.value(QString::fromUtf16(c.field)).toString() : QString());
        // The name is set to a single blank, not to an empty string, while the code itself becomes
        // empty.
        if (c.name) {
            EXPECT_EQ(value(c.name), u" "_s);
        }
        EXPECT_EQ(state(), locked ? State::Browse : State::Edit);
        set->cancel();
    }
}

TEST_P(GridKeysTest, RecordsAreNotDeletedFromTheKeyboard)
{
    select(u"CDFISCAL");
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(set->recordCount(), 1);
    // The key must not even bring up a question, in addition to leaving the record in place.
    EXPECT_TRUE(ui.entries(testsupport::ScriptedInteraction::Kind::Question).isEmpty());
}

// The values are indexes into taxdetail::levels().
INSTANTIATE_TEST_SUITE_P(Levels, GridKeysTest, ::testing::Values(0, 1, 2));

namespace {

class ScopedGridKeysTest : public GridFixture, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override { open(GetParam(), {kStored}); }
    // Valid only after open() has set `level`, which is null until then.
    const char16_t *keyCode() const { return level->pictureField; }
};

}  // namespace

TEST_P(ScopedGridKeysTest, TheScopeCodeTakesTypingOnlyInANewRecord)
{
    // On the stored record, typing and Backspace must both leave the code alone and the record in
    // browse, with no button on the cell and an edit mask on the field.
    select(keyCode());
    type(u"9"_s);
    press(Qt::Key_Backspace);
    EXPECT_EQ(value(keyCode()), kStored.value(QString::fromUtf16(keyCode())).toString());
    EXPECT_EQ(state(), State::Browse);
    EXPECT_EQ(buttonOf(keyCode()), frame::GridColumn::ButtonStyle::None);
    EXPECT_FALSE(set->fieldByName(keyCode())->editMask().isEmpty());

    // Insertion turns all of this round: the cell gets its ellipsis button, and the edit mask is
    // gone so the code can be typed freely.
    controller->insert();
    ASSERT_EQ(state(), State::Insert);
    select(keyCode());
    EXPECT_EQ(buttonOf(keyCode()), frame::GridColumn::ButtonStyle::Ellipsis);
    EXPECT_TRUE(set->fieldByName(keyCode())->editMask().isEmpty());
    type(u"22"_s);
    // Leaving the cell commits the editor; only then does the record set hold "22".
    press(Qt::Key_Tab);
    EXPECT_EQ(value(keyCode()), u"22"_s);
}

INSTANTIATE_TEST_SUITE_P(Levels, ScopedGridKeysTest, ::testing::Values(1, 2));

namespace {

class NcmGridKeysTest : public GridFixture
{
protected:
    void SetUp() override { open(1, {kStored}); }
};

}  // namespace

TEST_F(NcmGridKeysTest, TheRangeCellsTakeDigitsButNoExponent)
{
    for (const char16_t *field : {u"VRRANGINI", u"VRRANGFIM"}) {
        SCOPED_TRACE(QString::fromUtf16(field).toStdString());
        select(field);
        // Both cases of "e" are dropped along with "x", leaving "123". Were the first "e" let
        // through, the start of the input would read as 1e2, which is 100.
        type(u"1e2E3x"_s);
        ASSERT_TRUE(grid->isEditorOpen());
        EXPECT_EQ(grid->editorText(), u"123"_s);
        press(Qt::Key_Tab);
        EXPECT_EQ(set->fieldByName(field)->asFloat(), 123.0);
    }
}

TEST_F(NcmGridKeysTest, TheStatesAreTypedInUpperCase)
{
    select(u"SGESTAORIG");
    type(u"sp"_s);
    // Read from the open editor before anything is committed, so the upper case must be applied
    // while typing and not when the value is stored.
    EXPECT_EQ(grid->editorText(), u"SP"_s);
}
