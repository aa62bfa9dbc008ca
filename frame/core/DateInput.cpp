/*
 * Gives date fields their edit mask and turns the text typed into them into a value. DateSetText
 * sorts the text into three cases: no digit typed, a real date, or an error.
 */
#include "frame/core/DateInput.h"

#include "frame/core/Field.h"
#include "frame/core/MensErro.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace frame {

namespace {

bool hasDigit(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

}  // namespace

void DateMask(Field &field)
{
    field.setEditMask(QString::fromUtf16(kDateMask));
}

void DateSetText(Field &field, const QString &text)
{
    if (!hasDigit(text)) {
        field.clear();
        return;
    }
    const QString typed = text.trimmed();
    const QDate date = QDate::fromString(typed, QStringLiteral("dd/MM/yyyy"));
    // The error call has to abort here: execution passing this block would hand on an invalid
    // date, which setAsDateTime writes as null.
    if (!date.isValid()) {
        MensErro(QStringLiteral("Data inválida: \"%1\". Informe a data no formato dd/mm/aaaa.")
                     .arg(typed),
                 true);
    }
    field.setAsDateTime(date.startOfDay());
}

}  // namespace frame
