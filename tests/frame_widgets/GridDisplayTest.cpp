#include "GridFixture.h"

#include "frame/widgets/ColumnWidth.h"
#include "frame/widgets/GridRoutines.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

TEST_F(GridFixture, EveryRowIsShownThroughTheFieldsDisplayConversion)
{
    set->setRecNo(2);
    EXPECT_EQ(cellAt(0, "TIPO"), u"Estadual"_s);
    EXPECT_EQ(cellAt(1, "TIPO"), u"Interestadual"_s);
    EXPECT_EQ(cellAt(2, "TIPO"), u"Estadual"_s);
    EXPECT_EQ(cellAt(2, "NOME"), u"Carla"_s);
    EXPECT_EQ(set->recNo(), 2);  // drawing did not move the record set
}

TEST_F(GridFixture, ColumnsAreFoundByFieldNameAndFollowFieldVisibility)
{
    EXPECT_EQ(frame::IndiceCol(grid.get(), u"tipo"_s), 2);
    EXPECT_EQ(frame::IndiceCol(grid.get(), u"NADA"_s), -1);
    set->fieldByName(u"NOME")->setVisible(false);
    EXPECT_TRUE(grid->isColumnHidden(1));
    set->fieldByName(u"NOME")->setVisible(true);
    EXPECT_FALSE(grid->isColumnHidden(1));
}

// A one-character flag under a long title is as wide as its title.
TEST_F(GridFixture, ColumnsWithoutAWidthFitTheirTitle)
{
    frame::GridColumn flag;
    flag.fieldName = u"TIPO"_s;
    flag.title = u"Operação Interestadual"_s;
    grid->setColumns({flag});
    EXPECT_GE(grid->columnWidth(0),
              grid->horizontalHeader()->fontMetrics().horizontalAdvance(flag.title));
}

// A one-character code whose cells show its pick list's texts is as wide as the longest.
TEST_F(GridFixture, ColumnsWithoutAWidthFitTheirPickList)
{
    frame::GridColumn code;
    code.fieldName = u"TIPO"_s;
    code.title = u"T"_s;
    code.pickList = {u"Estadual"_s, u"Interestadual"_s};
    grid->setColumns({code});
    EXPECT_GE(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance(u"Interestadual"_s));
    // A column given a width keeps it.
    code.width = 50;
    grid->setColumns({code});
    EXPECT_EQ(grid->columnWidth(0), 50);
}

// A field's display width counts characters of the grid's average width; a column given a
// width of its own keeps it, and a title wider than the declared characters still shows.
TEST_F(GridFixture, ColumnsWithoutAWidthShowTheirFieldsDisplayWidth)
{
    // A character is the font's average width, or a digit's where that is wider: codes are
    // digits.
    const QFontMetrics metrics = grid->fontMetrics();
    const int character =
        qMax(metrics.averageCharWidth(), metrics.horizontalAdvance(QLatin1Char('0')));
    ASSERT_GT(character, 0);
    EXPECT_EQ(frame::characterColumnWidth(*grid, 30) - frame::characterColumnWidth(*grid, 12),
              18 * character);
    EXPECT_GE(frame::characterColumnWidth(*grid, 10), metrics.horizontalAdvance(u"0123456789"_s));
    frame::Field *name = set->fieldByName(u"NOME");
    frame::GridColumn column;
    column.fieldName = u"NOME"_s;
    column.title = u"N"_s;
    const int fromSize = [&] {
        grid->setColumns({column});
        return grid->columnWidth(0);
    }();
    const struct
    {
        int displayWidth;
        int ownWidth;
    } cases[] = {{30, 0}, {12, 0}, {30, 57}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.displayWidth * 1000 + c.ownWidth);
        name->setDisplayWidth(c.displayWidth);
        column.width = c.ownWidth;
        grid->setColumns({column});
        const int expected =
            c.ownWidth > 0 ? c.ownWidth : frame::characterColumnWidth(*grid, c.displayWidth);
        EXPECT_EQ(grid->columnWidth(0), expected);
        EXPECT_NE(grid->columnWidth(0), fromSize);
    }
    frame::GridColumn code;
    code.fieldName = u"CODIGO"_s;
    code.title = u"Código do cadastro"_s;
    set->fieldByName(u"CODIGO")->setDisplayWidth(2);
    grid->setColumns({code});
    EXPECT_GE(grid->columnWidth(0),
              grid->horizontalHeader()->fontMetrics().horizontalAdvance(code.title));
}

TEST_F(GridFixture, GridTextIsTheEditorTextWhileEditingElseTheCellText)
{
    select("NOME", 1);
    EXPECT_EQ(frame::GridText(grid.get(), u"NOME"_s, 0), u"Bruno"_s);
    type(u"Bea"_s);
    EXPECT_EQ(frame::GridText(grid.get(), u"NOME"_s, 0), u"Bea"_s);
    EXPECT_EQ(value("NOME"), u"Bruno"_s);  // not written yet
    EXPECT_EQ(frame::GridText(grid.get(), u"TIPO"_s, 0), u"Interestadual"_s);
}

TEST_F(GridFixture, DrawCellPaintsEachRowFromItsOwnValue)
{
    // A marker kept on an olive background, as the screens keep theirs.
    QImage marker(16, 16, QImage::Format_RGB32);
    marker.fill(QColor(128, 128, 0));
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            marker.setPixelColor(x, y, Qt::blue);
    const QPixmap image = frame::withTransparentColor(marker, QColor(128, 128, 0));
    grid->OnDrawColumnCell = [&image](const frame::DrawCellInfo &cell) {
        if (cell.column->fieldName != u"TIPO"_s)
            return;
        cell.fillBackground();
        if (cell.value.toString() == u"E"_s)
            cell.drawImage(image, 5);
    };
    const QImage shot = grid->viewport()->grab().toImage();
    const QColor background = grid->palette().color(QPalette::Base);
    const int column = grid->columnIndex(u"TIPO");
    const bool marked[] = {true, false, true};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const QRect rect = grid->visualRect(grid->model()->index(row, column));
        const QPoint inside(rect.left() + 5 + 8, rect.top() + 8);
        EXPECT_EQ(shot.pixelColor(inside), marked[row] ? QColor(Qt::blue) : background);
        // Olive stays see-through; the text the grid drew first was cleared.
        EXPECT_EQ(shot.pixelColor(rect.left() + 5 + 1, rect.top() + 1), background);
        EXPECT_EQ(shot.pixelColor(rect.right() - 3, rect.center().y()), background);
    }
}

}  // namespace
