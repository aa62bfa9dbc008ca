/*
 * Filters typed characters through MaxNumber and converts between comma-decimal text and double.
 * The digit limits act on keystrokes; setValue uses only the number of decimals, for formatting.
 */
#include "frame/widgets/NumberEdit.h"

#include "frame/core/MaxNumber.h"

#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace frame {

NumberEdit::NumberEdit(const QString &name, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(name);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void NumberEdit::setLimits(int integerDigits, int decimals)
{
    m_integerDigits = integerDigits;
    m_decimals = decimals;
}

double NumberEdit::value() const
{
    QString text = this->text().trimmed();
    // Dots go first, or the new decimal point would be removed with them: "1.234,56" becomes
    // "1234,56", then "1234.56".
    text.replace(u'.', QString()).replace(u',', u'.');
    return text.isEmpty() ? 0.0 : text.toDouble();
}

void NumberEdit::setValue(double number)
{
    setText(QString::number(number, 'f', m_decimals).replace(u'.', u','));
}

void NumberEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    // Keys without printable text, such as Backspace and the arrows, skip the filter.
    const bool character = !typed.isEmpty() && typed.at(0).isPrint();
    if (character) {
        // A selection is about to be replaced by the typed character, so its start and length are
        // passed along with the text.
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        const int length = hasSelectedText() ? int(selectedText().size()) : 0;
        if (!MaxNumber(typed.at(0), text(), start, length, m_integerDigits, m_decimals)) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace frame
