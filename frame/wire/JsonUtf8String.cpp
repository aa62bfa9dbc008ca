#include "frame/wire/JsonEscape.h"
#include "frame/wire/JsonWriter.h"

#include <QString>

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

}  // namespace

void JsonWriter::writeUtf8String(QByteArrayView utf8, qsizetype maxLength)
{
    const qsizetype start = m_out.size();
    const QByteArrayView whole = utf8;
    if (utf8.startsWith("\xEF\xBB\xBF"))
        utf8 = utf8.sliced(3);  // QString::fromUtf8 drops a leading byte order mark too
    const auto *p = reinterpret_cast<const uchar *>(utf8.data());
    const uchar *const end = p + utf8.size();
    const uchar *run = p;  // bytes that go out as they are, not appended yet
    qsizetype units = 0;
    const qsizetype limit = maxLength > 0 ? maxLength : utf8.size();
    m_out.append('"');
    while (p < end && units < limit) {
        if (*p < 0x80) {
            if (*p < 0x20 || *p == '"' || *p == '\\') {
                m_out.append(reinterpret_cast<const char *>(run), p - run);
                json::appendEscapedAscii(m_out, *p);
                run = p + 1;
            }
            ++p;
            ++units;
            continue;
        }
        char32_t cp = 0;
        const int length = sequenceAt(p, end, cp);
        if (length == 0) {
            // Malformed: the replacement characters QString puts in decide the length.
            m_out.truncate(start);
            writeString(maxLength > 0 ? QString::fromUtf8(whole).left(maxLength)
                                      : QString::fromUtf8(whole));
            return;
        }
        const int need = cp >= 0x10000 ? 2 : 1;
        if (units + need > limit) {
            // The cut falls between the halves of a pair; a lone half has no UTF-8 form.
            m_out.append(reinterpret_cast<const char *>(run), p - run);
            json::appendCodePoint(m_out, 0xFFFD);
            run = p = end;
            break;
        }
        units += need;
        p += length;
    }
    m_out.append(reinterpret_cast<const char *>(run), p - run);
    m_out.append('"');
}

}  // namespace frame
