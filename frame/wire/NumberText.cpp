/*
 * One std::to_chars call serves both functions; the QString one widens its ASCII output.
 */
#include "frame/wire/NumberText.h"

#include <charconv>

namespace frame {

void appendShortestNumber(QByteArray &out, double number)
{
    char buffer[32];
    // The longest result has 24 characters.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, result.ptr - buffer);
}

QString shortestNumberText(double number)
{
    QByteArray text;
    appendShortestNumber(text, number);
    return QString::fromLatin1(text);
}

}  // namespace frame
