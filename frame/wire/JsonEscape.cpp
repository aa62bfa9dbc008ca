/*
 * Writes single characters of a JSON string straight into the caller's buffer and returns the new
 * end, so calls can be chained. Neither function checks the room left.
 */
#include "frame/wire/JsonEscape.h"

namespace frame::json {

char *writeEscapedAscii(char *out, char16_t c)
{
    static const char hex[] = "0123456789abcdef";
    char second = 0;
    switch (c) {
        case u'"':
            second = '"';
            break;
        case u'\\':
            second = '\\';
            break;
        case u'\n':
            second = 'n';
            break;
        case u'\r':
            second = 'r';
            break;
        case u'\t':
            second = 't';
            break;
        default:
            if (c >= 0x20) {
                *out++ = char(c);
                return out;
            }
            for (const char e : {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]})
                *out++ = e;
            return out;
    }
    *out++ = '\\';
    *out++ = second;
    return out;
}

// The lead byte tells the length and each later byte carries six bits: U+00E9 gives C3 A9, U+20AC
// gives E2 82 AC.
char *writeCodePoint(char *out, char32_t cp)
{
    if (cp < 0x800) {
        *out++ = char(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
        *out++ = char(0xE0 | (cp >> 12));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
    } else {
        *out++ = char(0xF0 | (cp >> 18));
        *out++ = char(0x80 | ((cp >> 12) & 0x3F));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
    }
    *out++ = char(0x80 | (cp & 0x3F));
    return out;
}

}  // namespace frame::json
