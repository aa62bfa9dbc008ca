#include "GridFixture.h"

#include "frame/widgets/GridRoutines.h"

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
    grid->OnDrawColumnCell = [](const frame::DrawCellInfo &cell) {
        if (cell.column->fieldName != u"TIPO"_s)
            return;
        cell.painter->fillRect(cell.rect, cell.value.toString() == u"E"_s ? Qt::green : Qt::red);
    };
    const QImage image = grid->viewport()->grab().toImage();
    const int column = grid->columnIndex(u"TIPO");
    const QColor expected[] = {Qt::green, Qt::red, Qt::green};
    for (int row = 0; row < 3; ++row) {
        const QRect rect = grid->visualRect(grid->model()->index(row, column));
        EXPECT_EQ(image.pixelColor(rect.center()), expected[row]) << "row " << row;
    }
}

}  // namespace
