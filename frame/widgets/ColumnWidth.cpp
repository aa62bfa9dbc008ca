#include "frame/widgets/ColumnWidth.h"

#include "frame/core/Field.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace frame {

namespace {

// The style cuts a cell's text to the cell less its text margins and the grid line.
int textPadding(const QTableView &view)
{
    return 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) +
           (view.showGrid() ? 1 : 0);
}

// The width a character counts for: the font's average, or a digit's where that is wider
// (as in most fonts here), since the codes these columns show are digits: a ten-digit code
// must show whole in ten characters.
int characterWidth(const QTableView &view)
{
    const QFontMetrics metrics = view.fontMetrics();
    return qMax(metrics.averageCharWidth(), metrics.horizontalAdvance(QLatin1Char('0')));
}

// A field with no display width: its size in characters.
int widthFromSize(const QTableView &view, const Field *field)
{
    const int chars = field && field->size() > 0 ? field->size() : 10;
    return chars * characterWidth(view) + 12;
}

}  // namespace

int characterColumnWidth(const QTableView &view, int characters)
{
    return characters * characterWidth(view) + textPadding(view);
}

int titleColumnWidth(const QTableView &view, const QString &title)
{
    return view.horizontalHeader()->fontMetrics().horizontalAdvance(title) + 16;
}

int defaultColumnWidth(const QTableView &view, const Field *field, const QString &title,
                       const QStringList &pickList)
{
    // Wide enough for its title: a flag column titled "Obrigatório?" must not read "rigatór".
    const int titleWidth = titleColumnWidth(view, title);
    // ... and for the texts of its pick list, which a coded cell shows for its code: a
    // one-character origin must not read "Estran…".
    int textWidth = 0;
    for (const QString &entry : pickList)
        textWidth =
            qMax(textWidth, view.fontMetrics().horizontalAdvance(entry) + textPadding(view));
    if (field && field->displayWidth() > 0)
        return std::max({characterColumnWidth(view, field->displayWidth()), titleWidth, textWidth});
    // Bounded, so that a long description does not push every other column out of sight.
    return qBound(40, std::max({widthFromSize(view, field), titleWidth, textWidth}), 300);
}

}  // namespace frame
