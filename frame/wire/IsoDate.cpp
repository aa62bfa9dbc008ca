/*
 * Writes a date-time as fixed-width digits and reads it back from fixed positions, so no locale or
 * format string takes part. Parsing checks length, separators and digits, and leaves it to QDate
 * and QTime to refuse numbers such as February 30 or hour 25. The text carries no time zone;
 * parsed values are taken as local time.
 */
#include "frame/wire/IsoDate.h"

#include <charconv>

namespace frame {

namespace {

// Fills the digits from the right, so 7 at width 3 gives "007", then moves out past them. The
// number must not be negative and must fit the width.
void appendPadded(char *&out, int number, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + number % 10);
        number /= 10;
    }
    out += width;
}

bool readDigits(std::string_view text, size_t at, size_t width, int &number)
{
    // Tested before the loop, so no index runs past the end of the text.
    if (at + width > text.size())
        return false;
    number = 0;
    for (size_t i = at; i < at + width; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    return true;
}

bool readTime(std::string_view text, QTime &time)
{
    // text starts after the 'T'
    int h = 0, m = 0, s = 0, ms = 0;
    if (!readDigits(text, 0, 2, h) || text.size() < 8 || text[2] != ':' || text[5] != ':' ||
        !readDigits(text, 3, 2, m) || !readDigits(text, 6, 2, s))
        return false;
    if (text.size() > 8) {
        // A fraction needs exactly three digits: "10:20:30.5" is refused, "10:20:30.500" passes.
        if (text.size() != 12 || text[8] != '.' || !readDigits(text, 9, 3, ms))
            return false;
    }
    time = QTime(h, m, s, ms);
    return time.isValid();
}

}  // namespace

void appendIsoDate(QByteArray &out, const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    char buffer[24];
    char *p = buffer;
    appendPadded(p, d.year(), 4);
    *p++ = '-';
    appendPadded(p, d.month(), 2);
    *p++ = '-';
    appendPadded(p, d.day(), 2);
    *p++ = 'T';
    appendPadded(p, t.hour(), 2);
    *p++ = ':';
    appendPadded(p, t.minute(), 2);
    *p++ = ':';
    appendPadded(p, t.second(), 2);
    *p++ = '.';
    appendPadded(p, t.msec(), 3);
    out.append(buffer, p - buffer);
}

QString isoDateText(const QDateTime &when)
{
    // appendIsoDate does not test validity itself; its direct callers must.
    if (!when.isValid())
        return QString();
    QByteArray text;
    appendIsoDate(text, when);
    return QString::fromLatin1(text);
}

std::optional<QDateTime> parseIsoDate(std::string_view text)
{
    int y = 0, mo = 0, d = 0;
    if (text.size() < 10 || text[4] != '-' || text[7] != '-' || !readDigits(text, 0, 4, y) ||
        !readDigits(text, 5, 2, mo) || !readDigits(text, 8, 2, d))
        return std::nullopt;
    const QDate date(y, mo, d);
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    // A date alone keeps midnight. After a bare trailing 'T' the rest is empty, and readTime
    // refuses it.
    if (text.size() > 10 && (text[10] != 'T' || !readTime(text.substr(11), time)))
        return std::nullopt;
    return QDateTime(date, time);
}

}  // namespace frame
