/*
 * Brings values into the form a cell of a given field type holds, and parses and compares such
 * values. toCell is the way in: it sends numbers and dates to their own converters, which use the
 * text parsers for strings. Its result has three outcomes: a filled cell, an empty QVariant for
 * null, and nullopt for a value the type cannot hold. compareCells gives the order, and sameCells
 * answers equality with a shortcut for strings.
 */
#include "frame/core/FieldValue.h"

#include "frame/wire/IsoDate.h"

using namespace Qt::StringLiterals;

namespace frame {

namespace {

std::optional<QVariant> toDoubleCell(const QVariant &value)
{
    if (isNumberType(value.typeId()))
        return QVariant(value.toDouble());
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        // This returns a filled optional around an empty QVariant: blank text is null, not a
        // refusal.
        if (text.isEmpty())
            return QVariant();
        if (const auto number = parseNumberText(text))
            return QVariant(*number);
    }
    return std::nullopt;
}

std::optional<QVariant> toDateCell(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime when = value.toDateTime();
        // An invalid date becomes null; it is not refused.
        return when.isValid() ? QVariant(when) : QVariant();
    }
    if (value.typeId() == QMetaType::QDate) {
        const QDate day = value.toDate();
        // A plain day is stored as its midnight.
        return day.isValid() ? QVariant(QDateTime(day, QTime(0, 0))) : QVariant();
    }
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return QVariant();
        if (const auto when = parseDateText(text))
            return QVariant(*when);
    }
    return std::nullopt;
}

}  // namespace

bool isNumberType(int typeId)
{
    switch (typeId) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
    }
}

std::optional<QVariant> toCell(FieldType type, const QVariant &value)
{
    if (isNullCell(value))
        return QVariant();
    switch (type) {
        case FieldType::String:
            if (value.typeId() == QMetaType::QString)
                return value;
            // Tested before canConvert, which also accepts a QDateTime but would lead to Qt's own
            // text form.
            if (value.typeId() == QMetaType::QDateTime)
                return QVariant(isoDateText(value.toDateTime()));
            if (value.canConvert<QString>())
                return QVariant(value.toString());
            return std::nullopt;
        case FieldType::Double:
            return toDoubleCell(value);
        case FieldType::DateTime:
            return toDateCell(value);
    }
    return std::nullopt;
}

QString cutToSize(const QString &text, int size)
{
    // Size 0 or less means no limit. A text never has more characters than UTF-16 units, so one
    // that passes here needs no walk.
    if (size <= 0 || text.size() <= size)
        return text;
    qsizetype at = 0;
    for (int count = 0; at < text.size() && count < size; ++count) {
        // A surrogate pair counts as one character and is not split: with size 2, a letter, a pair
        // and another letter keep the first three units.
        const bool pair = text.at(at).isHighSurrogate() && at + 1 < text.size() &&
                          text.at(at + 1).isLowSurrogate();
        at += pair ? 2 : 1;
    }
    return text.left(at);
}

std::optional<double> parseNumberText(QStringView text)
{
    QString plain = text.trimmed().toString();
    // With a comma the comma is the decimal mark and dots group thousands.
    if (plain.contains(u',')) {
        // "1.234,5" becomes "1234.5", while "1.234" without a comma is read as 1.234.
        plain.remove(u'.');
        plain.replace(u',', u'.');
    }
    bool ok = false;
    const double number = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<QDateTime> parseDateText(QStringView text)
{
    const QString trimmed = text.trimmed().toString();
    // Day comes before month, so "03/04/2024" is 3 April. The last pattern takes single digits
    // such as "5/3/2024"; text that fits none is tried as an ISO date.
    static const QString formats[] = {u"dd/MM/yyyy"_s, u"dd/MM/yyyy HH:mm"_s,
                                      u"dd/MM/yyyy HH:mm:ss"_s, u"d/M/yyyy"_s};
    for (const QString &format : formats) {
        const QDateTime when = QDateTime::fromString(trimmed, format);
        if (when.isValid())
            return when;
    }
    // The byte array has to live through the call, since the view points into it.
    const QByteArray latin = trimmed.toLatin1();
    return parseIsoDate(std::string_view(latin.constData(), size_t(latin.size())));
}

bool sameCells(const QVariant &a, const QVariant &b, FieldType type, bool caseInsensitive)
{
    if (type == FieldType::String && a.typeId() == QMetaType::QString &&
        b.typeId() == QMetaType::QString) {
        // The type tests above make these casts valid; they read the strings in place without a
        // copy.
        const QString &x = *static_cast<const QString *>(a.constData());
        const QString &y = *static_cast<const QString *>(b.constData());
        // Simple case folding keeps lengths, so differing lengths never match.
        if (x.size() != y.size())
            return false;
        return caseInsensitive ? x.compare(y, Qt::CaseInsensitive) == 0 : x == y;
    }
    return compareCells(a, b, type, caseInsensitive) == 0;
}

// Cells are converted to the field's type before comparing, so an empty QVariant counts as 0 among
// doubles and as "" among strings.
int compareCells(const QVariant &a, const QVariant &b, FieldType type, bool caseInsensitive)
{
    switch (type) {
        case FieldType::String: {
            const Qt::CaseSensitivity cs =
                caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
            if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
                return QString::compare(*static_cast<const QString *>(a.constData()),
                                        *static_cast<const QString *>(b.constData()), cs);
            return QString::compare(a.toString(), b.toString(), cs);
        }
        case FieldType::Double: {
            const double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case FieldType::DateTime: {
            const QDateTime x = a.toDateTime(), y = b.toDateTime();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
    return 0;
}

}  // namespace frame
