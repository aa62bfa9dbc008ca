/*
 * Runs a live grid of the default level and compares what its cells show with the codes its record
 * set holds. The fixture connects record set, data source, grid and level controller; the tests
 * then read shown text through the grid's model and stored codes straight from the record set.
 * Picks go through the cell editor's popup menu, and a new record through the controller's insert.
 * Focus and key events need an active window, so the fixture waits for one before any test body
 * runs.
 */
#include "LevelSets.h"

#include "frame/core/DataSource.h"
#include "frame/widgets/CellEditor.h"
#include "frame/widgets/DbGrid.h"
#include "taxdetail/LevelController.h"
#include "tests/support/ScriptedInteraction.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The default level's grid offscreen over two records, run by its level controller, under
// a tax whose product origin is "E".
class DetailGridTest : public ::testing::Test
{
protected:
    // Builds from the data outwards. The controller comes after the set, the sources, the grid and
    // its columns because it is handed raw pointers to them, and they have to outlive it.
    void SetUp() override
    {
        const taxdetail::LevelDesc &level = taxdetail::levels()[0];
        tax.addField(u"IDORIGEMPRODIMP"_s, frame::FieldType::String, 1);
        tax.createEmpty();
        tax.append();
        tax.fieldByName(u"IDORIGEMPRODIMP")->setValue(u"E"_s);
        tax.post();
        taxSource.setDataSet(&tax);

        // The second row names only two codes, so its other fields are null. That gives the tests
        // a row where, for example, IDMOTIDESSTNFE has nothing to show.
        set = codetests::levelSet(level,
                                  {{{u"IDTIPODESTFISC"_s, u"E"_s},
                                    {u"CDFISCAL"_s, u"2"_s},
                                    {u"IDMOTIDESSTNFE"_s, u"9"_s},
                                    {u"IDCONSMVAPMC"_s, u"3"_s},
                                    {u"CDCEST"_s, u"1234567"_s},
                                    {u"CDMENSAGEM"_s, u"S"_s}},
                                   {{u"IDTIPODESTFISC"_s, u"T"_s}, {u"CDCEST"_s, u"7654321"_s}}});
        source.setDataSet(set.get());
        grid = std::make_unique<frame::DbGrid>(QString::fromLatin1(level.grid));
        grid->setDataSource(&source);
        grid->setColumns(
            taxdetail::levelColumns(level.columns, level.level, codetests::catalogue()));
        aux.createEmpty();
        controller = std::make_unique<taxdetail::LevelController>(
            level,
            taxdetail::LevelController::Parts{.list = {set.get(), &source, grid.get(), nullptr, {}},
                                              .aux = &aux,
                                              .owner = &taxSource,
                                              .catalogue = &codetests::catalogue()});
        grid->resize(900, 300);
        grid->show();
        grid->activateWindow();
        // A fatal failure here makes googletest skip the test body, so no key is sent to a window
        // that lacks the focus. TearDown still runs, and resetting the empty scope pointer is
        // harmless.
        ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
        scope = std::make_unique<frame::ScopedInteraction>(ui);
    }

    void TearDown() override
    {
        // The controller goes before the grid because it was built with a pointer to it. The
        // record sets and sources are plain members and live on until the fixture itself is
        // destroyed.
        scope.reset();
        controller.reset();
        grid.reset();
    }

    // The text the view would paint for a visible row: data() without a role asks for the display
    // role. Compare value(), which skips the display conversion.
    QString cell(int row, const char16_t *field) const
    {
        const int column = grid->columnIndex(QString::fromUtf16(field));
        return grid->model()->index(row, column).data().toString();
    }

    // Opens the current cell's editor on `field`, picks `entry` from its list and leaves the
    // cell as the user would.
    void pick(const char16_t *field, const QString &entry)
    {
        grid->setFocus();
        grid->setSelectedField(field);
        QTest::qWait(0);  // the editor of the cell left goes
        grid->openEditor();
        // findChild returns a single match, so the editor of the cell left before must be gone by
        // now; otherwise the pick could go to that one.
        auto *editor = grid->findChild<frame::CellEditor *>();
        ASSERT_TRUE(editor);
        bool offered = false;
        // Queued before showPickList() because the menu has to be answered while that call is
        // still waiting on it. The lambda writes the local `offered` by reference, which works
        // only because it runs before pick() reads the flag.
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *action : menu->actions()) {
                // The whole label has to match, code prefix included, as in "4 - Não Considera".
                if (action->text() == entry) {
                    offered = true;
                    // Return triggers the active action, so the wanted entry is made active first.
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            // Without a match the menu is closed, so the test does not hang on an open popup;
            // `offered` stays false and the expectation below names the entry.
            menu->close();
        });
        editor->showPickList();
        EXPECT_TRUE(offered) << entry.toStdString();
        EXPECT_TRUE(grid->commitEditor());
    }

    // The stored code of the set's current record, whatever the grid shows for it.
    QString value(const char16_t *field) const { return set->fieldByName(field)->asString(); }

    testsupport::ScriptedInteraction ui;
    // Declared after `ui`, which it refers to, so it is also destroyed first.
    std::unique_ptr<frame::ScopedInteraction> scope;
    frame::RecordSet tax{u"cdsImposto"_s};
    frame::DataSource taxSource{u"dtsImposto"_s};
    frame::RecordSet aux{u"cdsAuxImpostoPadrao"_s};
    std::unique_ptr<frame::RecordSet> set;
    frame::DataSource source{u"dtsImpostoPadrao"_s};
    std::unique_ptr<frame::DbGrid> grid;
    std::unique_ptr<taxdetail::LevelController> controller;
};

}  // namespace

TEST_F(DetailGridTest, CellsShowTheTextsOfTheirCodes)
{
    // Covers codes shown as a label with the code ("2 - Oper. ..."), as a label alone ("Em Ambos")
    // and as a mask ("12.345.67"). CDMENSAGEM shows no text although row 0 stores "S", and a null
    // code shows none either.
    const struct
    {
        int row;
        const char16_t *field;
        const char *text;
    } cases[] = {
        {0, u"IDTIPODESTFISC", "Específico"},
        {1, u"IDTIPODESTFISC", "Todos"},
        {0, u"CDFISCAL", "2 - Oper. s/ Créd. Imp. - Isentas ou não Trib."},
        {0, u"IDMOTIDESSTNFE", "9 - Outros"},
        {0, u"IDCONSMVAPMC", "Em Ambos"},
        {0, u"CDMENSAGEM", ""},
        {1, u"IDMOTIDESSTNFE", ""},
        {0, u"CDCEST", "12.345.67"},
        {1, u"CDCEST", "76.543.21"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cell(c.row, c.field), QString::fromUtf8(c.text))
            << c.row << " " << QString::fromUtf16(c.field).toStdString();
}

TEST_F(DetailGridTest, TheSelectedCestCellOfTheCurrentRowShowsItsDigits)
{
    // Row 0 is the current row, as nothing has moved the record set. Only its CDCEST cell drops
    // the mask, and only while that column is selected; moving to CDFISCAL brings "12.345.67"
    // back.
    grid->setSelectedField(u"CDCEST");
    EXPECT_EQ(cell(0, u"CDCEST"), u"1234567"_s);
    EXPECT_EQ(cell(1, u"CDCEST"), u"76.543.21"_s);
    grid->setSelectedField(u"CDFISCAL");
    EXPECT_EQ(cell(0, u"CDCEST"), u"12.345.67"_s);
}

TEST_F(DetailGridTest, PickingAnEntryStoresItsCode)
{
    // The list label and the cell text are separate texts: picking "4 - Não Considera" stores "4"
    // and shows "Nao Considera".
    const struct
    {
        const char16_t *field;
        const char *entry;
        const char *code;
        const char *shown;
    } cases[] = {
        {u"IDMOTIDESSTNFE", "3 - Produtor Agropecuário / Uso na Agropecuária", "3",
         "3 - Produtor Agropecuário"},
        {u"IDCONSMVAPMC", "4 - Não Considera", "4", "Nao Considera"},
        {u"CDFISCAL", "3 - Oper. s/ Créd do Imposto - Outras", "3",
         "3 - Oper. s/ Créd do Imposto - Outras"},
        {u"IDCSTINTEREST", "Interestadual", "I", "Interestadual"},
        {u"IDTIPODESTFISC", "Todos", "T", "Todos"},
    };
    // The picks pile up on the same record, with no cancel between them.
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString());
        pick(c.field, QString::fromUtf8(c.entry));
        EXPECT_EQ(value(c.field), QString::fromLatin1(c.code));
        EXPECT_EQ(cell(0, c.field), QString::fromUtf8(c.shown));
    }
}

TEST_F(DetailGridTest, ANewRecordStartsWithTheLevelsValuesOnItsFirstColumn)
{
    controller->insert();
    ASSERT_EQ(set->dsState(), frame::RecordSet::State::Insert);
    EXPECT_EQ(grid->selectedField(), u"CDFISCAL"_s);
    // IDORIGEMPRODIMP is expected to be "E", the value SetUp gave the tax record. The last three
    // codes must start empty.
    const struct
    {
        const char16_t *field;
        const char *value;
    } expected[] = {
        {u"IDCSTINTEREST", "T"},   {u"IDCSTINTERNA", "T"},    {u"IDMODBCNFE", "3"},
        {u"IDMODBCSTNFE", "4"},    {u"IDMOTIDESSTNFE", "9"},  {u"IDPMCBASECA", "N"},
        {u"IDCONSMVAPMC", "3"},    {u"IDCONSCOMPBCPMC", "3"}, {u"IDTIPODESTFISC", "E"},
        {u"IDTIPOORIGFISC", "E"},  {u"CDMENSAGEM", "N"},      {u"IDDIFALIQCUSPR", "N"},
        {u"IDDIFEALIQ", "N"},      {u"IDCONSDIFALIQ", "N"},   {u"IDIMPODESONERA", "N"},
        {u"IDCONSDESONVRNF", "N"}, {u"IDNUTREDBCFECP", "N"},  {u"IDORIGEMPRODIMP", "E"},
        {u"CDFISCAL", ""},         {u"CDSITUTRIB", ""},       {u"CDCEST", ""},
    };
    for (const auto &e : expected)
        EXPECT_EQ(value(e.field), QString::fromLatin1(e.value))
            << QString::fromUtf16(e.field).toStdString();
    EXPECT_FALSE(set->isModified());  // the starting values alone are no change
}
