/*
 * Judges a key by the text it would produce: the selection is replaced first, then the digits on
 * each side of the comma are counted.
 */
#include "frame/core/MaxNumber.h"

#include <algorithm>

namespace frame {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int digitCount(QStringView text)
{
    return static_cast<int>(std::count_if(text.cbegin(), text.cend(), isDigit));
}

// The editor's text once the key replaced the selection (bounds clamped to the text).
QString afterKey(const QString &text, int start, int length, QChar key)
{
    // The start is clamped first because the length limit depends on it: start 5 in "12" becomes 2
    // with length 0, an append.
    const int from = std::clamp(start, 0, static_cast<int>(text.size()));
    const int count = std::clamp(length, 0, static_cast<int>(text.size()) - from);
    QString out = text;
    out.replace(from, count, key);
    return out;
}

}  // namespace

bool MaxNumber(QChar key, const QString &currentText, int selectionStart, int selectionLength,
               int integerDigits, int decimals)
{
    if (key.unicode() < 32)
        return true;
    const bool comma = key == QLatin1Char(',');
    if (!isDigit(key) && !(comma && decimals > 0))
        return false;
    const QString result = afterKey(currentText, selectionStart, selectionLength, key);
    const qsizetype commaAt = result.indexOf(QLatin1Char(','));
    if (commaAt >= 0 && result.indexOf(QLatin1Char(','), commaAt + 1) >= 0)
        return false;
    const QStringView whole = commaAt >= 0 ? QStringView(result).left(commaAt) : result;
    const QStringView fraction =
        commaAt >= 0 ? QStringView(result).mid(commaAt + 1) : QStringView();
    // Typing 5 over the comma of "123,4" gives "12354", five whole digits, which is refused when
    // integerDigits is 3.
    return digitCount(whole) <= integerDigits && digitCount(fraction) <= decimals;
}

}  // namespace frame
