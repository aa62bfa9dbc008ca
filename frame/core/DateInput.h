#pragma once

#include <QString>

namespace frame {

class Field;

// The edit mask of date fields: "dd/mm/yyyy", typed with the separators shown, stored with
// them, blanks trimmed.
inline constexpr char16_t kDateMask[] = u"!99/99/9999;1; ";

// Gives a date field the date edit mask.
void DateMask(Field &field);

// Stores a typed date "dd/mm/yyyy" in the field, at midnight. A text without any digit (the
// blank mask "  /  /    ", or nothing) clears the field. Anything else that is not a real
// date in that form (incomplete, 31/02, letters) shows an error naming the text and aborts
// the action (MensErro with abort): the field keeps its previous value.
void DateSetText(Field &field, const QString &text);

}  // namespace frame
