#pragma once

#include <QString>
#include <QStringList>

class QTableView;

namespace frame {

class Field;

// Pixels for `characters` characters of the view's font, as the library measures a display
// width: the font's average character width each (a digit's where that is wider), plus the
// margins the style keeps around a cell's text, so that many characters show whole.
int characterColumnWidth(const QTableView &view, int characters);

// Pixels for a column whose header shows `title` whole.
int titleColumnWidth(const QTableView &view, const QString &title);

// The width of a column that has none of its own, showing `field` (null: no such field)
// under `title`, its cells perhaps showing the texts of `pickList` for their codes. A field
// with a display width gets that many characters; one without is sized from its size. Either
// way the column is never narrower than its title or the longest text of its pick list.
int defaultColumnWidth(const QTableView &view, const Field *field, const QString &title,
                       const QStringList &pickList = {});

}  // namespace frame
