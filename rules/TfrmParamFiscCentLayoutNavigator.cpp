#include "rules/TfrmParamFiscCent.h"
#include "rules/TfrmParamFiscCentLayout.h"

#include "frame/widgets/DbText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

// The navigator's name labels and the small images the grids draw in their cells.

namespace paramfisccent {

namespace {

constexpr int kImageSize = 13;

frame::DbText *label(TfrmParamFiscCent &f, const char *name, int position)
{
    auto *text = new frame::DbText(QString::fromLatin1(name), f.panNavegador);
    text->setMinimumWidth(40);
    f.navigatorLayout->insertWidget(position, text);
    return text;
}

QPixmap blankImage()
{
    QPixmap image(kImageSize, kImageSize);
    image.fill(Qt::transparent);
    return image;
}

// A check box as the grids draw a flag: a framed white square, ticked or not.
QPixmap checkBox(bool ticked)
{
    QPixmap image = blankImage();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.5, 0.5, kImageSize - 1, kImageSize - 1));
    if (ticked) {
        QPainterPath tick;
        tick.moveTo(3, 6.5);
        tick.lineTo(5.5, 9);
        tick.lineTo(10, 3.5);
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
    return image;
}

// A round mark in one colour (green: yes, red: no).
QPixmap mark(const QColor &colour)
{
    QPixmap image = blankImage();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    p.drawEllipse(QRectF(1.5, 1.5, kImageSize - 3, kImageSize - 3));
    return image;
}

}  // namespace

void buildNavigator(TfrmParamFiscCent &f)
{
    // After the record navigator, before the stretch.
    f.dbtNome = label(f, "dbtNome", 1);
    f.dbtCdImposto = label(f, "dbtCdImposto", 2);
    f.dbtImposto = label(f, "dbtImposto", 3);
    f.dbtNome->bind(f.dtsPadrao, QStringLiteral("NMREGRAFISC"));
    f.dbtCdImposto->bind(f.dtsImposto, QStringLiteral("CDIMPOSTO"));
    f.dbtImposto->bind(f.dtsImposto, QStringLiteral("NMIMPOSTO"));

    f.imgCheck = checkBox(true);
    f.imgUncheck = checkBox(false);
    f.imgVerde = mark(QColor(0x2e, 0xa0, 0x43));
    f.imgVermelho = mark(QColor(0xd0, 0x30, 0x30));
}

}  // namespace paramfisccent
