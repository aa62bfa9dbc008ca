#include "server/database/CivilDate.h"

#include <algorithm>

namespace sql {

namespace {

bool digitsAt(QByteArrayView text, qsizetype at, qsizetype width, int &number)
{
    if (at + width > text.size())
        return false;
    number = 0;
    for (qsizetype i = at; i < at + width; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    return true;
}

// Milliseconds from the fraction digits after the dot: "25" is 250, "123456" is 123.
bool fractionAt(QByteArrayView text, qsizetype at, int &ms)
{
    ms = 0;
    qsizetype i = at;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        if (i - at < 3)
            ms = ms * 10 + (c - '0');
    }
    for (qsizetype n = i - at; n < 3; ++n)
        ms *= 10;
    return i > at;
}

// "HH:mm", "HH:mm:ss" or "HH:mm:ss.f..."
std::optional<QTime> timeOf(QByteArrayView text)
{
    int h = 0, m = 0, s = 0, ms = 0;
    if (!digitsAt(text, 0, 2, h) || text.size() < 5 || text[2] != ':' || !digitsAt(text, 3, 2, m))
        return std::nullopt;
    if (text.size() > 5) {
        if (text[5] != ':' || !digitsAt(text, 6, 2, s))
            return std::nullopt;
        if (text.size() > 8 && (text[8] != '.' || !fractionAt(text, 9, ms)))
            return std::nullopt;
    }
    const QTime time(h, m, s, ms);
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

void put(char *&out, int number, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + number % 10);
        number /= 10;
    }
    out += width;
}

bool isLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysIn(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

// The text as both products store what this class writes: checked field by field and kept
// as it is, with no calendar arithmetic.
bool isCanonical(QByteArrayView t)
{
    if (t.size() != CivilDate::kLength || t[4] != '-' || t[7] != '-' || t[10] != 'T' ||
        t[13] != ':' || t[16] != ':' || t[19] != '.')
        return false;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    if (!digitsAt(t, 0, 4, y) || !digitsAt(t, 5, 2, mo) || !digitsAt(t, 8, 2, d) ||
        !digitsAt(t, 11, 2, h) || !digitsAt(t, 14, 2, mi) || !digitsAt(t, 17, 2, s) ||
        !digitsAt(t, 20, 3, ms))
        return false;
    return y >= 1 && mo >= 1 && mo <= 12 && d >= 1 && d <= daysIn(y, mo) && h < 24 && mi < 60 &&
           s < 60;
}

}  // namespace

CivilDate::CivilDate(QDate date, QTime time)
{
    char *p = m_text.data();
    put(p, date.year(), 4);
    *p++ = '-';
    put(p, date.month(), 2);
    *p++ = '-';
    put(p, date.day(), 2);
    *p++ = 'T';
    put(p, time.hour(), 2);
    *p++ = ':';
    put(p, time.minute(), 2);
    *p++ = ':';
    put(p, time.second(), 2);
    *p++ = '.';
    put(p, time.msec(), 3);
}

std::optional<CivilDate> CivilDate::parse(QByteArrayView stored)
{
    if (isCanonical(stored)) {
        CivilDate date;
        std::copy(stored.begin(), stored.end(), date.m_text.begin());
        return date;
    }
    int y = 0, mo = 0, d = 0;
    if (stored.size() < 10 || stored[4] != '-' || stored[7] != '-' || !digitsAt(stored, 0, 4, y) ||
        !digitsAt(stored, 5, 2, mo) || !digitsAt(stored, 8, 2, d))
        return std::nullopt;
    const QDate date(y, mo, d);
    if (!date.isValid())
        return std::nullopt;
    if (stored.size() == 10)
        return CivilDate(date, QTime(0, 0));
    if (stored[10] != 'T' && stored[10] != ' ')
        return std::nullopt;
    const std::optional<QTime> time = timeOf(stored.sliced(11));
    if (!time)
        return std::nullopt;
    return CivilDate(date, *time);
}

std::optional<CivilDate> CivilDate::of(const QDateTime &when)
{
    if (!when.isValid() || when.date().year() < 0 || when.date().year() > 9999)
        return std::nullopt;
    return CivilDate(when.date(), when.time());
}

CivilDate CivilDate::startOf(QDate day)
{
    return CivilDate(day, QTime(0, 0));
}

QDateTime CivilDate::toDateTime() const
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    const QByteArrayView t = text();
    digitsAt(t, 0, 4, y);
    digitsAt(t, 5, 2, mo);
    digitsAt(t, 8, 2, d);
    digitsAt(t, 11, 2, h);
    digitsAt(t, 14, 2, mi);
    digitsAt(t, 17, 2, s);
    digitsAt(t, 20, 3, ms);
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

}  // namespace sql
