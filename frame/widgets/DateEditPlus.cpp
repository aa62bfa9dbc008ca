/*
 * Turns the masked text of a date box into a QDate and back, using one fixed format for both
 * directions, and checks what was typed on request.
 */
#include "frame/widgets/DateEditPlus.h"

#include "frame/core/DateInput.h"
#include "frame/core/MensErro.h"

using namespace Qt::StringLiterals;

namespace frame {

namespace {

const QString kDateFormat = u"dd/MM/yyyy"_s;

}  // namespace

DateEditPlus::DateEditPlus(const QString &name, QWidget *parent) : MaskEdit(name, parent)
{
    setEditMask(QString::fromUtf16(kDateMask));
}

QDate DateEditPlus::date() const
{
    if (isBlank())
        return QDate();
    // A text that fits the mask but names no real day, such as 31/02/2024, gives an invalid date.
    return QDate::fromString(value().trimmed(), kDateFormat);
}

void DateEditPlus::setDate(const QDate &date)
{
    setValue(date.isValid() ? date.toString(kDateFormat) : QString());
}

void DateEditPlus::CheckValidDate()
{
    if (isBlank() || date().isValid())
        return;
    // The focus and selection come first because MensErro aborts the action and nothing after it
    // would run.
    setFocus();
    selectAll();
    MensErro(u"'%1' não é uma data válida. Informe a data no formato dd/mm/aaaa."_s.arg(
                 displayText().trimmed()),
             true);
}

}  // namespace frame
