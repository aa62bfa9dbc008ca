/*
 * Drives the tax detail grid with clicks, double clicks and keys, and checks what reaches the
 * record, the cell buttons and the painted cells. SetUp opens a grid on one seeded record, at the
 * level the test parameter gives, and the tests read the result back through value(), state() and
 * buttonOf(). Flags left out of the seed start empty, so a first tick can be tested too. Two of
 * the tests loop over cases that write to this one record, and call cancel() so that the next case
 * starts from the seeded values.
 */
#include "GridFixture.h"

#include "frame/core/RecordSet.h"

#include <QImage>

using namespace Qt::StringLiterals;
using ButtonStyle = frame::GridColumn::ButtonStyle;
using Kind = testsupport::ScriptedInteraction::Kind;
using State = frame::RecordSet::State;

namespace {

class GridMouseTest : public GridFixture, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        // The tests rely on these starting values. IDPMCBASECA has to be S and the two comparisons
        // something other than 3, or unticking the base would show no change; SGESTAORIG decides
        // which benefits the lookup offers.
        open(GetParam(), {{{u"CDCLASFISC"_s, u"01012100"_s},
                           {u"CDARVPROD"_s, u"1.01"_s},
                           {u"IDDIFEALIQ"_s, u"N"_s},
                           {u"IDDIFALIQCUSPR"_s, u"N"_s},
                           {u"IDCONSDIFALIQ"_s, u"N"_s},
                           {u"IDPMCBASECA"_s, u"S"_s},
                           {u"IDCONSMVAPMC"_s, u"1"_s},
                           {u"IDCONSCOMPBCPMC"_s, u"2"_s},
                           {u"SGESTAORIG"_s, u"PR"_s},
                           {u"CDMENSAGEM"_s, u"S"_s}}});
    }
    // Level 0 behaves differently from levels 1 and 2 in the cost flag and in Shift+Space.
    bool atDefault() const { return GetParam() == 0; }
};

}  // namespace

TEST_P(GridMouseTest, AClickTicksAnEmptyOrUntickedFlagAndUnticksATickedOne)
{
    for (const char16_t *field : {u"IDIMPODESONERA", u"IDCONSDESONVRNF", u"IDNUTREDBCFECP"}) {
        SCOPED_TRACE(QString::fromUtf16(field).toStdString());
        // None of the three is in the seed, so a field runs from empty to S, N and S again: empty
        // counts as unticked.
        ASSERT_EQ(value(field), QString());
        click(field);
        EXPECT_FALSE(grid->cellEditing());
        EXPECT_EQ(state(), State::Edit);
        EXPECT_EQ(value(field), u"S"_s);
        click(field);
        EXPECT_EQ(value(field), u"N"_s);
        click(field);
        EXPECT_EQ(value(field), u"S"_s);
    }
    // A column that is not a flag, for contrast: here the click does open the cell editor.
    click(u"CDSITUTRIB");
    EXPECT_TRUE(grid->cellEditing());
}

TEST_P(GridMouseTest, TheRateDifferentialFlagTicksTheCostFlagOutsideTheDefaultLevel)
{
    click(u"IDCONSDIFALIQ");
    EXPECT_EQ(value(u"IDCONSDIFALIQ"), u"S"_s);
    // Ticking IDCONSDIFALIQ carries IDDIFALIQCUSPR from N to S at levels 1 and 2 only. IDDIFEALIQ
    // keeps its N at the three levels.
    EXPECT_EQ(value(u"IDDIFALIQCUSPR"), atDefault() ? u"N"_s : u"S"_s);
    EXPECT_EQ(value(u"IDDIFEALIQ"), u"N"_s);
}

TEST_P(GridMouseTest, UntickingThePmcBaseSetsBothComparisonsToThree)
{
    const struct
    {
        bool bySpace;
    } ways[] = {{false}, {true}};
    for (const auto &way : ways) {
        SCOPED_TRACE(way.bySpace ? "space" : "click");
        if (way.bySpace) {
            // The key goes to the selected cell, so the column has to be selected first; a click
            // finds its own cell.
            select(u"IDPMCBASECA");
            press(Qt::Key_Space);
        } else {
            click(u"IDPMCBASECA");
        }
        EXPECT_EQ(value(u"IDPMCBASECA"), u"N"_s);
        // The seed held 1 and 2, so a 3 in both can only come from the unticking.
        EXPECT_EQ(value(u"IDCONSMVAPMC"), u"3"_s);
        EXPECT_EQ(value(u"IDCONSCOMPBCPMC"), u"3"_s);
        // Ticking it again leaves them.
        setValue(u"IDCONSMVAPMC", u"1"_s);
        // The 1 written just before differs from the 3, so the check below would notice if ticking
        // wrote the comparisons as well.
        if (way.bySpace)
            press(Qt::Key_Space);
        else
            click(u"IDPMCBASECA");
        EXPECT_EQ(value(u"IDPMCBASECA"), u"S"_s);
        EXPECT_EQ(value(u"IDCONSMVAPMC"), u"1"_s);
        // Drops the edits, so the space round starts from S, 1 and 2 like the click round did.
        set->cancel();
    }
}

TEST_P(GridMouseTest, SpaceWithCtrlOrAtTheDefaultLevelWithShiftTogglesNothing)
{
    select(u"IDDIFEALIQ");
    // Ctrl is tried first because it must leave N at every level; the Shift press then still
    // starts from N and gives S at levels 1 and 2.
    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(value(u"IDDIFEALIQ"), u"N"_s);
    press(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(value(u"IDDIFEALIQ"), atDefault() ? u"N"_s : u"S"_s);
}

TEST_P(GridMouseTest, TheComparisonsOfferTheirListOnlyOnAPmcBase)
{
    select(u"IDCONSMVAPMC");
    EXPECT_EQ(buttonOf(u"IDCONSMVAPMC"), ButtonStyle::DropDown);
    set->edit();
    // The seeded S gave the drop-down above. With N the other comparison must lose its button,
    // which is read only after the column is selected anew.
    setValue(u"IDPMCBASECA", u"N"_s);
    select(u"IDCONSCOMPBCPMC");
    EXPECT_EQ(buttonOf(u"IDCONSCOMPBCPMC"), ButtonStyle::None);
}

TEST_P(GridMouseTest, TheLookupButtonsFollowTheRecordSetsState)
{
    const char16_t *lookups[] = {u"CDSITUTRIB",    u"CDPAISORIG", u"SGESTADEST",    u"CDMUNIORIG",
                                 u"CDENQLEGALIPI", u"CDCEST",     u"CDBENEFFISCAL", u"CDCLASSTRIB"};
    for (const char16_t *field : lookups)
        EXPECT_EQ(buttonOf(field), ButtonStyle::None) << QString::fromUtf16(field).toStdString();
    // The same eight columns are checked in browse, in edit and after cancel, so the button has to
    // disappear again and not just appear.
    set->edit();
    for (const char16_t *field : lookups)
        EXPECT_EQ(buttonOf(field), ButtonStyle::Ellipsis)
            << QString::fromUtf16(field).toStdString();
    // At level 1 SGUNIDEMB must not get the lookup button even while the record is being edited.
    if (GetParam() == 1) {
        EXPECT_NE(buttonOf(u"SGUNIDEMB"), ButtonStyle::Ellipsis);
    }
    set->cancel();
    for (const char16_t *field : lookups)
        EXPECT_EQ(buttonOf(field), ButtonStyle::None) << QString::fromUtf16(field).toStdString();
}

TEST_P(GridMouseTest, ALookupByDoubleClickOrButtonWritesTheChosenRow)
{
    const struct
    {
        const char16_t *field;
        bool byButton;
        int row;  // -1: closed without a choice
        const char *written;
        const char *title;
    } cases[] = {
        {u"CDENQLEGALIPI", false, 1, "301", "Enquadramento Legal do IPI"},
        {u"CDCLASSTRIB", true, 0, "000001", "Código da Classificação Tributária"},
        {u"CDCEST", false, -1, "", "Código Especificador da Substituição Tributária (CEST)"},
        // The origin state PR lists PR's benefits alone.
        {u"CDBENEFFISCAL", true, 1, "PR000003", "Código de Benefício Fiscal"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString());
        // Forgets the picks of the previous case, so exactly one is expected below.
        ui.clear();
        if (c.row < 0)
            ui.cancelPick();
        else
            ui.chooseRow(c.row);
        if (c.byButton) {
            select(c.field);
            // The ellipsis exists only while the record is in edit, so the button route enters
            // edit before it opens the editor. The double click starts from browse.
            set->edit();
            grid->openEditor();
            ASSERT_TRUE(grid->isEditorOpen());
            grid->OnEditButtonClick();
        } else {
            click(c.field, true);
        }
        const auto picks = ui.entries(Kind::Pick);
        ASSERT_EQ(picks.size(), 1);
        EXPECT_EQ(picks.first().text, QString::fromUtf8(c.title));
        EXPECT_EQ(value(c.field), QString::fromLatin1(c.written));
        // Closing the list after a double click leaves the record in browse, as with CDCEST. The
        // button route was already in edit, whatever is chosen.
        EXPECT_EQ(state(), c.row < 0 && !c.byButton ? State::Browse : State::Edit);
        set->cancel();
    }
    // The CDBENEFFISCAL case ran last and its filter is still on: two PR benefits remain, the
    // second being the PR000003 chosen as row 1.
    EXPECT_TRUE(benefits.isFiltered());
    EXPECT_EQ(benefits.recordCount(), 2);
}

TEST_P(GridMouseTest, AnEmptyListShowsItsTextAndWritesNothing)
{
    classifications.createEmpty();
    click(u"CDCLASSTRIB", true);
    EXPECT_EQ(ui.texts().value(0), u"Não há Código da Classificação Tributária cadastrado."_s);
    // With nothing to choose from, the double click must not put the record in edit either.
    EXPECT_EQ(state(), State::Browse);
}

TEST_P(GridMouseTest, TheMessageColumnOpensTheMessageEditorOfItsLevel)
{
    click(u"CDMENSAGEM", true);
    // Indexed by the level: 0 gives IP, 1 gives IN and 2 gives IR.
    const QString contexts[] = {u"IP"_s, u"IN"_s, u"IR"_s};
    EXPECT_EQ(messageEditorContexts, QStringList(contexts[GetParam()]));
}

// The flags draw as their images, the message mark as its marker further right.
TEST_P(GridMouseTest, FlagsAndTheMessageMarkDrawAsImages)
{
    const struct
    {
        const char16_t *field;
        int left;
        QColor colour;  // at the image's centre; invalid: no image
    } cases[] = {
        {u"IDDIFEALIQ", 5, Qt::magenta},   // "N"
        {u"IDPMCBASECA", 5, Qt::blue},     // "S"
        {u"IDIMPODESONERA", 5, QColor()},  // empty
        {u"CDMENSAGEM", 20, Qt::green},    // "S"
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString());
        const QModelIndex index =
            grid->model()->index(0, grid->columnIndex(QString::fromUtf16(c.field)));
        // Only the visible part of the viewport is grabbed, so the cell has to be scrolled into
        // view before its rectangle is taken.
        grid->scrollTo(index);
        const QRect cell = grid->visualRect(index);
        const QImage shot = grid->viewport()->grab().toImage();
        // Samples 8 pixels right of the image's left edge and 4 below the cell's top: 5 + 8 = 13
        // pixels into a flag cell, 20 + 8 = 28 into the message cell.
        const QColor at = shot.pixelColor(cell.left() + c.left + 8, cell.top() + 4);
        if (c.colour.isValid()) {
            EXPECT_EQ(at, c.colour) << at.name().toStdString();
            continue;
        }
        // An empty flag has no colour of its own to compare with, so it is enough that neither
        // flag image shows.
        for (const QColor image : {QColor(Qt::magenta), QColor(Qt::blue)})
            EXPECT_NE(at, image);
    }
}

// The values also index the three message contexts, so a fourth level needs an entry there.
INSTANTIATE_TEST_SUITE_P(Levels, GridMouseTest, ::testing::Values(0, 1, 2));
