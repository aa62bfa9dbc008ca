#include "frame/wire/JsonEscape.h"
#include "frame/wire/JsonWriter.h"

#include <QString>

#include <cstring>

// Strings that are UTF-8 already (texts read from the database) go out without a detour
// through UTF-16; the cut counts UTF-16 units, as QString::left() does.

namespace frame {

namespace {

// The code point of the well-formed sequence at p, its length in bytes; 0 when malformed.
int sequenceAt(const uchar *p, const uchar *end, char32_t &cp)
{
    const uchar c = *p;
    int length = 0;
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (end - p < length)
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    const bool overlong =
        (length == 2 && cp < 0x80) || (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

// Whether none of 8 bytes needs a look of its own: no control character, quote, backslash
// or byte of a multi-byte sequence.
bool plainAscii(const uchar *p)
{
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 highs = 0x8080808080808080ULL;
    quint64 w;
    std::memcpy(&w, p, sizeof w);
    const auto hasZero = [](quint64 x) { return (x - ones) & ~x & highs; };
    const quint64 control = (w - 0x20 * ones) & ~w & highs;  // a byte below 0x20
    return !((w & highs) | control | hasZero(w ^ ('"' * ones)) | hasZero(w ^ ('\\' * ones)));
}

bool startsWithByteOrderMark(QByteArrayView utf8)
{
    return utf8.size() >= 3 && uchar(utf8[0]) == 0xEF && uchar(utf8[1]) == 0xBB &&
           uchar(utf8[2]) == 0xBF;
}

char *copy(char *out, const uchar *from, const uchar *to)
{
    std::memcpy(out, from, size_t(to - from));
    return out + (to - from);
}

}  // namespace

namespace json {

char *writeUtf8Text(char *out, QByteArrayView utf8, qsizetype maxLength)
{
    if (startsWithByteOrderMark(utf8))
        utf8 = utf8.sliced(3);  // QString::fromUtf8 drops a leading byte order mark too
    const auto *p = reinterpret_cast<const uchar *>(utf8.data());
    const uchar *const end = p + utf8.size();
    const uchar *run = p;  // bytes that go out as they are, not copied yet
    qsizetype units = 0;
    const qsizetype limit = maxLength > 0 ? maxLength : utf8.size();
    while (p < end && units < limit) {
        if (end - p >= 8 && limit - units >= 8 && plainAscii(p)) {
            p += 8;
            units += 8;
            continue;
        }
        if (*p < 0x80) {
            if (*p < 0x20 || *p == '"' || *p == '\\') {
                out = writeEscapedAscii(copy(out, run, p), *p);
                run = p + 1;
            }
            ++p;
            ++units;
            continue;
        }
        char32_t cp = 0;
        const int length = sequenceAt(p, end, cp);
        if (length == 0)
            return nullptr;
        const int need = cp >= 0x10000 ? 2 : 1;
        if (units + need > limit) {
            // The cut falls between the halves of a pair; a lone half has no UTF-8 form.
            return writeCodePoint(copy(out, run, p), 0xFFFD);
        }
        units += need;
        p += length;
    }
    return copy(out, run, p);
}

}  // namespace json

void JsonWriter::writeUtf8String(QByteArrayView utf8, qsizetype maxLength)
{
    const qsizetype start = m_out.size();
    m_out.resize(start + json::maxUtf8TextBytes(utf8) + 2);
    char *const begin = m_out.data() + start;
    *begin = '"';
    char *end = json::writeUtf8Text(begin + 1, utf8, maxLength);
    if (!end) {
        // Malformed: the replacement characters QString puts in decide the length.
        m_out.truncate(start);
        writeString(maxLength > 0 ? QString::fromUtf8(utf8).left(maxLength)
                                  : QString::fromUtf8(utf8));
        return;
    }
    *end++ = '"';
    m_out.truncate(end - m_out.constData());
}

}  // namespace frame
