#pragma once

#include <QString>

class QObject;

namespace frame {

// Text routines of the in-house library. The mask pictures, date input and the numeric key
// filter live beside this file and are included here, so screens include one header.

// Fits a code to a field's width before a lookup: a code made only of digits (after
// trimming) is left-padded with zeros to `length`; a longer code is left as is (never cut).
// Anything else, an empty text included, is returned trimmed and otherwise unchanged.
QString Ajusta(const QString &text, int length);

// The text without the punctuation of masks: every "/", "-", ".", "(", ")" and "," is
// removed; letters, digits and spaces stay, in their order.
QString RetSemMascara(const QString &text);

// True when the text is empty or holds only blanks (spaces, tabs, line breaks).
bool EmptyString(const QString &text);

// Translation hook called by every screen at creation. Texts come from the Portuguese
// catalogues, so there is nothing to translate: it does nothing on purpose.
void Trad(QObject *screen);

}  // namespace frame

#include "frame/core/DateInput.h"
#include "frame/core/MaxNumber.h"
#include "frame/core/Pictures.h"
