/*
 * Turns numbers and dates into Brazilian text, from a declared format or in a plain default form.
 * A number format is parsed into a NumberPattern, which then shapes the digits of the absolute
 * value; sign, prefix and suffix are put around them last. A date format is translated to Qt's
 * tokens and handed to QDateTime. Nothing is remembered between calls.
 */
#include "frame/core/DisplayFormat.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace frame {

namespace {

struct NumberPattern
{
    QString prefix, suffix;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool thousands = false;
};

bool isPatternChar(QChar c)
{
    return c == u'#' || c == u'0' || c == u',' || c == u'.';
}

QString literalText(QStringView text)
{
    QString out;
    for (const QChar c : text) {
        if (c != u'"' && c != u'\'')
            out.append(c);
    }
    return out;
}

// Splits a section into its first unbroken run of pattern characters and the literal text on both
// sides. "#,##0.00" gives minInteger 1, both decimal counts 2 and thousands on.
NumberPattern readPattern(QStringView section)
{
    NumberPattern p;
    qsizetype begin = 0;
    while (begin < section.size() && !isPatternChar(section.at(begin)))
        ++begin;
    qsizetype end = begin;
    while (end < section.size() && isPatternChar(section.at(end)))
        ++end;
    p.prefix = literalText(section.left(begin));
    p.suffix = literalText(section.mid(end));
    bool afterPoint = false;
    for (const QChar c : section.mid(begin, end - begin)) {
        if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            p.thousands = p.thousands || !afterPoint;
        } else if (afterPoint) {
            ++p.maxDecimals;
            p.minDecimals += c == u'0';
        } else {
            p.minInteger += c == u'0';
        }
    }
    return p;
}

QString groupThousands(const QString &digits)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A dot goes where a multiple of three digits remains: "1234567" breaks at 1 and 4, giving
        // "1.234.567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.append(u'.');
        out.append(digits.at(i));
    }
    return out;
}

QString applyPattern(double magnitude, const NumberPattern &p)
{
    const QString fixed = QString::number(magnitude, 'f', p.maxDecimals);
    const qsizetype point = fixed.indexOf(u'.');
    QString integer = point < 0 ? fixed : fixed.left(point);
    QString decimals = point < 0 ? QString() : fixed.mid(point + 1);
    // Decimals beyond the required ones go only while they are zeros: 1.5 under "0.0##" is first
    // "1.500", then "1,5".
    while (decimals.size() > p.minDecimals && decimals.endsWith(u'0'))
        decimals.chop(1);
    // Without a '0' before the point a zero integer part disappears, so 0.5 under "#.00" gives
    // ",50".
    if (integer == u"0"_s && p.minInteger == 0)
        integer.clear();
    // Padding precedes grouping so that the added zeros are grouped too: 12 under "0,000" gives
    // "0.012".
    while (integer.size() < p.minInteger)
        integer.prepend(u'0');
    if (p.thousands)
        integer = groupThousands(integer);
    return decimals.isEmpty() ? integer : integer + u',' + decimals;
}

// Delphi-style date tokens to Qt's: m is the month unless it follows an hour, n the minute.
QString qtDateFormat(const QString &format)
{
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i).toLower();
        if (c == u'"' || c == u'\'') {
            const qsizetype close = format.indexOf(format.at(i), i + 1);
            const qsizetype stop = close < 0 ? format.size() : close;
            out += u'\'' + format.mid(i + 1, stop - i - 1) + u'\'';
            // Resume after the closing quote; an unclosed quote takes the rest of the format.
            i = stop;
            continue;
        }
        if (c == u'h') {
            out.append(u'H');
            afterHour = true;
        } else if (c == u'm') {
            out.append(afterHour ? u'm' : u'M');
        } else if (c == u'n') {
            out.append(u'm');
        } else if (c == u'd' || c == u'y' || c == u's' || c == u'z') {
            out.append(c);
            // A day or year ends the time part, so a later m is a month again; seconds do not end
            // it.
            afterHour = afterHour && c != u'd' && c != u'y';
        } else {
            out.append(format.at(i));
        }
    }
    return out;
}

}  // namespace

QString formatNumber(double number, const QString &format)
{
    const QStringList sections = format.split(u';');
    const bool negative = number < 0;
    // A negative section replaces the minus sign: -5 under "0.00;(0.00)" shows "(5,00)".
    const bool hasNegativeSection = negative && sections.size() > 1 && !sections.at(1).isEmpty();
    const NumberPattern p = readPattern(hasNegativeSection ? sections.at(1) : sections.at(0));
    const QString body = applyPattern(std::fabs(number), p);
    // The sign depends on the rounded digits: -0.004 under "0.00" shows "0,00", not "-0,00".
    const bool nonZero =
        std::any_of(body.begin(), body.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    const bool showSign = negative && !hasNegativeSection && nonZero;
    return (showSign ? u"-"_s : QString()) + p.prefix + body + p.suffix;
}

QString formatDate(const QDateTime &when, const QString &format)
{
    if (!when.isValid())
        return QString();
    return when.toString(qtDateFormat(format));
}

QString brazilianNumber(double number)
{
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 gives "0,3", not "0,30000000000000004".
    QString text = QString::number(number, 'g', 15);
    text.replace(u'.', u',');
    return text;
}

QString brazilianDate(const QDateTime &when)
{
    if (!when.isValid())
        return QString();
    if (when.time() == QTime(0, 0))
        return when.toString(u"dd/MM/yyyy"_s);
    return when.toString(u"dd/MM/yyyy HH:mm:ss"_s);
}

}  // namespace frame
