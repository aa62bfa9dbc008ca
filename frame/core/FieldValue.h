#pragma once

#include "frame/wire/Packet.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace frame {

// The cell form of a value for a field type: a QString, a double or a QDateTime, or null.
// Numbers and dates given as text are read as a user would type them. nullopt when the
// value has no such form.
std::optional<QVariant> toCell(FieldType type, const QVariant &value);

// Whether a value of this meta type is a number (integers and floating point alike).
bool isNumberType(int typeId);

// A string cut to at most size characters (code points); size 0 means no limit.
QString cutToSize(const QString &text, int size);

// Text a user typed: "1,5", "1.5", "1.234,56"; dates "dd/MM/yyyy [HH:mm[:ss]]" or ISO.
std::optional<double> parseNumberText(QStringView text);
std::optional<QDateTime> parseDateText(QStringView text);

// Equality of two non-null cells, checking the cheap things (string length) first.
bool sameCells(const QVariant &a, const QVariant &b, FieldType type, bool caseInsensitive);

// Order of two non-null cells of one field type.
int compareCells(const QVariant &a, const QVariant &b, FieldType type, bool caseInsensitive);

}  // namespace frame
