/*
 * Text helpers that pad numeric codes with zeros, strip mask punctuation and test for blank text.
 */
#include "frame/core/Routines.h"

#include <algorithm>

namespace frame {

namespace {

// Accepts ASCII digits only and rejects an empty text.
bool onlyDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

}  // namespace

QString Ajusta(const QString &text, int length)
{
    const QString code = text.trimmed();
    if (!onlyDigits(code))
        return code;
    // With length 5, "42" becomes "00042"; a longer code is not cut.
    return code.rightJustified(length, QLatin1Char('0'));
}

QString RetSemMascara(const QString &text)
{
    // Spaces are not in the set, so they stay: "12.345-6" becomes "123456".
    static const QString punctuation = QStringLiteral("/-.(),");
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!punctuation.contains(c))
            out.append(c);
    }
    return out;
}

bool EmptyString(const QString &text)
{
    return text.trimmed().isEmpty();
}

void Trad(QObject *) {}

}  // namespace frame
