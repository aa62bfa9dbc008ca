#pragma once

#include <QByteArray>

// The pieces of a JSON string the writer appends: an escaped ASCII character and the UTF-8
// form of a code point.
namespace frame::json {

// '"', '\\' and the control characters escaped; any other ASCII character as it is.
void appendEscapedAscii(QByteArray &out, char16_t c);
void appendCodePoint(QByteArray &out, char32_t cp);  // cp >= 0x80

}  // namespace frame::json
