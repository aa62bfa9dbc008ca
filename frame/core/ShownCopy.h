#pragma once

#include <QStringList>

namespace frame {

class RecordSet;

// Fills `target` with what `source` shows, for a screen that displays a list it does not
// own: the named fields of every visible row, with their labels, formats and visibility.
// A text field carries its display text (a calculated field and a code shown as text
// through a display conversion included), so the copy needs none of the source's
// conversions or handlers; numbers and dates keep their values and display formats.
// `target` must have no fields yet; it is left open on its first row.
void copyAsShown(const RecordSet &source, const QStringList &fieldNames, RecordSet &target);

}  // namespace frame
