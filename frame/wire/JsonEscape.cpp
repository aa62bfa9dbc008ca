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

void appendEscapedAscii(QByteArray &out, char16_t c)
{
    char escaped[6];
    out.append(escaped, writeEscapedAscii(escaped, c) - escaped);
}

void appendCodePoint(QByteArray &out, char32_t cp)
{
    char bytes[4];
    int n = 0;
    if (cp < 0x800) {
        bytes[n++] = char(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
        bytes[n++] = char(0xE0 | (cp >> 12));
        bytes[n++] = char(0x80 | ((cp >> 6) & 0x3F));
    } else {
        bytes[n++] = char(0xF0 | (cp >> 18));
        bytes[n++] = char(0x80 | ((cp >> 12) & 0x3F));
        bytes[n++] = char(0x80 | ((cp >> 6) & 0x3F));
    }
    bytes[n++] = char(0x80 | (cp & 0x3F));
    out.append(bytes, n);
}

}  // namespace frame::json
