#pragma once

#include <QByteArrayView>

// The pieces of a JSON string, written at a pointer into room the caller has made: an ASCII
// character (escaped where JSON needs it), the UTF-8 form of a code point, a UTF-8 text.
namespace frame::json {

// '"', '\\' and the control characters escaped, any other ASCII character as it is (room
// for 6 bytes); each returns the end of what it wrote.
char *writeEscapedAscii(char *out, char16_t c);
char *writeCodePoint(char *out, char32_t cp);  // cp >= 0x80; room for 4 bytes

// The inside of a JSON string (no quotes) for a UTF-8 text cut to maxLength UTF-16 units
// (0: no cut): the bytes a QString of the text, cut with left(), would give. out must have
// room for maxUtf8TextBytes(utf8). Returns the end of what was written, or nullptr when the
// text is not well-formed UTF-8 (then only the QString route can say what it becomes).
char *writeUtf8Text(char *out, QByteArrayView utf8, qsizetype maxLength);
inline qsizetype maxUtf8TextBytes(QByteArrayView utf8)
{
    return 6 * utf8.size();  // a control character becomes \u00XX
}

}  // namespace frame::json
