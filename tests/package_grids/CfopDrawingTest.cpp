#include "CfopGridScreen.h"

#include <QImage>

using namespace Qt::StringLiterals;

namespace {

// A point of `image` that is opaque and differs from `other` there: where a drawn image tells
// itself from the other one.
QPoint telling(const QImage &image, const QImage &other)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 255 && image.pixel(x, y) != other.pixel(x, y))
                return {x, y};
        }
    }
    return {-1, -1};
}

}  // namespace

// The flags of a CFOP record draw as the screen's check boxes, its message mark as the green or
// red marker further right.
TEST_F(CfopGridScreenTest, FlagsAndTheMessageMarkDrawAsTheScreensImages)
{
    addRecord(Produto, "I", "S");
    exec(u"UPDATE CFOPREGRAPRODUTO SET IDDIFALIQCUSPR = 'S' WHERE CDREGRAFISC = '0000000005'"_s);
    showLevel(Produto);
    ASSERT_EQ(set->recordCount(), 1);
    const QImage check = form->imgCheck.toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage uncheck = form->imgUncheck.toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage green = form->imgVerde.toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage red = form->imgVermelho.toImage().convertToFormat(QImage::Format_ARGB32);
    const struct
    {
        const char16_t *field;
        int left;
        const QImage *drawn;
        const QImage *other;
    } cases[] = {
        {u"IDDIFEALIQ", 5, &uncheck, &check},      // "N"
        {u"IDDIFALIQCUSPR", 5, &check, &uncheck},  // "S"
        {u"CDMENSAGEM", 20, &green, &red},         // "S"
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString());
        const QPoint point = telling(*c.drawn, *c.other);
        ASSERT_GE(point.x(), 0);
        const QModelIndex index =
            grid->model()->index(0, grid->columnIndex(QString::fromUtf16(c.field)));
        grid->scrollTo(index);
        const QRect cell = grid->visualRect(index);
        const QImage shot = grid->viewport()->grab().toImage();
        const QPoint at = cell.topLeft() + QPoint(c.left, 0) + point;
        EXPECT_EQ(shot.pixelColor(at), c.drawn->pixelColor(point));
        EXPECT_NE(shot.pixelColor(at), c.other->pixelColor(point));
    }
}
