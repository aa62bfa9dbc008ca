#pragma once

#include <QChar>
#include <QString>

namespace frame {

// Numeric key filter of number cells: says whether the typed character `key` may join the
// editor's text, where it would replace the selection [selectionStart, +selectionLength).
// - Control characters (below 32: Backspace, Tab, Enter, Ctrl+V ...) always pass.
// - A digit passes when the resulting text keeps at most `integerDigits` digits before the
//   decimal comma and at most `decimals` after it.
// - The decimal comma passes once, and only when `decimals` > 0; the resulting text must
//   still keep the integer limit.
// - Everything else (letters, signs, the point) is refused: the cells hold non-negative
//   amounts, written with the Brazilian decimal comma.
bool MaxNumber(QChar key, const QString &currentText, int selectionStart, int selectionLength,
               int integerDigits, int decimals);

}  // namespace frame
