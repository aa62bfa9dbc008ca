#include "CfopGridScreen.h"

#include "frame/core/Pictures.h"

using namespace Qt::StringLiterals;

// "Operação Interestadual" takes E, I and T in either case as its code, which puts a saved
// record into editing; every other character is discarded and the record stays as it was.
TEST_F(CfopGridScreenTest, TheStateScopeTakesEIAndTAsCapitalsAndNothingElse)
{
    addRecord(Padrao, "T");
    const struct
    {
        char typed;
        const char *stored;
        const char *state;
    } cases[] = {
        {'i', "I", "edit"},   {'e', "E", "edit"},   {'I', "I", "edit"},   {'t', "T", "edit"},
        {'x', "T", "browse"}, {'s', "T", "browse"}, {'1', "T", "browse"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(1, c.typed));
        showLevel(Padrao);
        ASSERT_EQ(set->recordCount(), 1);
        grid->setSelectedField(u"IDCFOPINTEREST");
        type(c.typed);
        EXPECT_EQ(text(u"IDCFOPINTEREST"), QString::fromLatin1(c.stored));
        EXPECT_EQ(set->state(), QString::fromLatin1(c.state));
        if (set->state() != u"browse")
            set->cancel();
    }
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

// The message mark is cleared by Backspace, Space and Delete, which put a saved record into
// editing; a typed character never reaches it.
TEST_F(CfopGridScreenTest, TheMessageMarkIsClearedByItsKeysAndTakesNoTyping)
{
    addRecord(Padrao, "I", "S");
    const struct
    {
        Qt::Key key;
        const char *stored;
        const char *state;
    } cases[] = {
        {Qt::Key_Backspace, "", "edit"},
        {Qt::Key_Space, "", "edit"},
        {Qt::Key_Delete, "", "edit"},
        {Qt::Key_N, "S", "browse"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        showLevel(Padrao);
        ASSERT_EQ(text(u"CDMENSAGEM"), u"S"_s);
        grid->setSelectedField(u"CDMENSAGEM");
        press(c.key);
        EXPECT_EQ(text(u"CDMENSAGEM"), QString::fromLatin1(c.stored));
        EXPECT_EQ(set->state(), QString::fromLatin1(c.state));
        if (set->state() != u"browse")
            set->cancel();
    }
}

// The NCM and product key columns of a saved record take no typing and show no button, and
// keep the code's mask; a new record's takes typing, shows the ellipsis and drops the mask.
TEST_F(CfopGridScreenTest, AKeyColumnTakesTypingAndItsButtonOnlyInANewRecord)
{
    const struct
    {
        Level level;
        const char16_t *key;
        int pictureKind;
    } cases[] = {{Ncm, u"CDCLASFISC", 7}, {Produto, u"CDARVPROD", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.key).toStdString());
        addRecord(c.level, "E");
        showLevel(c.level);
        ASSERT_EQ(set->recordCount(), 1);
        grid->setSelectedField(c.key);
        ASSERT_EQ(grid->selectedField(), QString::fromUtf16(c.key));
        const QString saved = text(c.key);
        ASSERT_FALSE(saved.isEmpty());
        type('7');
        press(Qt::Key_Insert);  // swallowed as well: no new record from the key column
        EXPECT_EQ(text(c.key), saved);
        EXPECT_EQ(set->state(), u"browse"_s);
        EXPECT_FALSE(grid->isEditorOpen());
        EXPECT_EQ(grid->column(QString::fromUtf16(c.key))->buttonStyle,
                  frame::GridColumn::ButtonStyle::None);
        EXPECT_EQ(set->fieldByName(c.key)->editMask(), frame::DBPict(c.pictureKind));

        form->sbtIncluirClick();
        ASSERT_EQ(set->state(), u"insert"_s);
        ASSERT_EQ(grid->selectedField(), QString::fromUtf16(c.key));
        EXPECT_EQ(grid->column(QString::fromUtf16(c.key))->buttonStyle,
                  frame::GridColumn::ButtonStyle::Ellipsis);
        EXPECT_TRUE(set->fieldByName(c.key)->editMask().isEmpty());
        type('7');
        EXPECT_TRUE(grid->isEditorOpen());
        EXPECT_EQ(grid->editorText(), u"7"_s);
        grid->cancelEditor();
        set->cancel();
        EXPECT_EQ(grid->column(QString::fromUtf16(c.key))->buttonStyle,
                  frame::GridColumn::ButtonStyle::None);
        EXPECT_EQ(set->fieldByName(c.key)->editMask(), frame::DBPict(c.pictureKind));
    }
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

// Entering a check-box column switches the cell editor off, any other column on.
TEST_F(CfopGridScreenTest, CheckBoxColumnsAreNotEditedAsText)
{
    addRecord(Ncm, "T");
    showLevel(Ncm);
    const struct
    {
        const char16_t *field;
        bool editing;
    } cases[] = {{u"CDFISCOPER", true},      {u"IDDIFEALIQ", false}, {u"IDCFOPINTEREST", true},
                 {u"IDDIFALIQCUSPR", false}, {u"CDMENSAGEM", true},  {u"IDDIFEALIQ", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString());
        grid->setSelectedField(c.field);
        ASSERT_EQ(grid->selectedField(), QString::fromUtf16(c.field));
        EXPECT_EQ(grid->cellEditing(), c.editing);
    }
}

// The space bar toggles a flag only without Ctrl and without Shift.
TEST_F(CfopGridScreenTest, TheSpaceBarWithCtrlOrShiftTogglesNothing)
{
    addRecord(Padrao, "I");
    showLevel(Padrao);
    ASSERT_EQ(set->recordCount(), 1);
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        SCOPED_TRACE(int(modifiers));
        grid->setSelectedField(u"IDDIFALIQCUSPR");
        press(Qt::Key_Space, modifiers);
        EXPECT_EQ(text(u"IDDIFALIQCUSPR"), u"N"_s);
        EXPECT_EQ(set->state(), u"browse"_s);
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CFOPREGRAPADRAO WHERE CDREGRAFISC = '0000000005' AND "
                    "IDDIFALIQCUSPR = 'N'"_s),
              1);
}
