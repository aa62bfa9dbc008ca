#include "frame/wire/JsonEscape.h"

namespace frame::json {

void appendEscapedAscii(QByteArray &out, char16_t c)
{
    static const char hex[] = "0123456789abcdef";
    switch (c) {
        case u'"':
            out.append("\\\"", 2);
            return;
        case u'\\':
            out.append("\\\\", 2);
            return;
        case u'\n':
            out.append("\\n", 2);
            return;
        case u'\r':
            out.append("\\r", 2);
            return;
        case u'\t':
            out.append("\\t", 2);
            return;
        default:
            break;
    }
    if (c < 0x20) {
        const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
        out.append(escaped, 6);
        return;
    }
    out.append(char(c));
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
