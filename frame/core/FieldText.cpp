/*
 * Converts field values to and from text. displayText, editText and setText prefer the field's own
 * conversions and otherwise fall back on asString, setAsString or the display format.
 */
#include "frame/core/Field.h"

#include "frame/core/DisplayFormat.h"
#include "frame/core/FieldValue.h"
#include "frame/core/RecordSet.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace frame {

QString Field::asString() const
{
    const QVariant cell = value();
    if (isNullCell(cell))
        return QString();
    switch (m_def.type) {
        case FieldType::String:
            return cell.toString();
        case FieldType::Double:
            return brazilianNumber(cell.toDouble());
        case FieldType::DateTime:
            return brazilianDate(cell.toDateTime());
    }
    return QString();
}

void Field::setAsString(const QString &text)
{
    if (m_def.type == FieldType::String) {
        setValue(text);
        return;
    }
    // For numbers and dates blank text means null; a String field has already passed its text on
    // untrimmed above.
    if (text.trimmed().isEmpty()) {
        clear();
        return;
    }
    if (m_def.type == FieldType::Double) {
        const auto number = parseNumberText(text);
        // The exception leaves before the write, so the field keeps its value; guarded shows this
        // text to the user as it is.
        if (!number)
            throw std::invalid_argument(
                u"\"%1\" não é um número válido para o campo \"%2\"."_s.arg(text, displayLabel())
                    .toStdString());
        setValue(*number);
        return;
    }
    const auto when = parseDateText(text);
    if (!when)
        throw std::invalid_argument(
            u"\"%1\" não é uma data válida para o campo \"%2\"."_s.arg(text, displayLabel())
                .toStdString());
    setValue(*when);
}

QString Field::displayText() const
{
    // The conversion comes before the null test, so it also has to cope with a null field.
    if (m_onGetText)
        return m_onGetText(*this);
    if (m_displayFormat.isEmpty() || isNull())
        return asString();
    if (m_def.type == FieldType::Double)
        return formatNumber(value().toDouble(), m_displayFormat);
    if (m_def.type == FieldType::DateTime)
        return formatDate(value().toDateTime(), m_displayFormat);
    return asString();
}

QString Field::editText() const
{
    if (m_onGetText)
        return m_onGetText(*this);
    return asString();
}

void Field::setText(const QString &text)
{
    // An input conversion replaces the store completely and has to write the field itself, by
    // setValue or setAsString; calling setText would come back here.
    if (m_onSetText)
        m_onSetText(*this, text);
    else
        setAsString(text);
}

}  // namespace frame
