/*
 * Translates the origin between its stored letter and the catalogue's text, for showing a field
 * and for typing into it.
 */
#include "rules/TaxOrigin.h"

#include "frame/core/Field.h"
#include "frame/core/Messages.h"

namespace rules {

TaxOrigin TaxOrigin::fromCatalogue(const frame::Messages &messages)
{
    return {messages.Msg(QStringLiteral("Nac")), messages.Msg(QStringLiteral("Est"))};
}

QString TaxOrigin::textOf(const QString &code) const
{
    if (code == u"N")
        return national;
    if (code == u"E")
        return foreign;
    return QString();
}

QString TaxOrigin::codeOf(const QString &text) const
{
    // The comparison is exact, so a different case or an extra space gives the empty code.
    if (text == national)
        return QStringLiteral("N");
    if (text == foreign)
        return QStringLiteral("E");
    return QString();
}

QString TaxOrigin::codeOfKey(QChar key)
{
    const QChar upper = key.toUpper();
    return upper == u'N' || upper == u'E' ? QString(upper) : QString();
}

void TaxOrigin::attachTo(frame::Field &field) const
{
    // The lambdas capture a copy because the field keeps them after this object, often a
    // temporary, is gone.
    const TaxOrigin texts = *this;
    field.setDisplayConversion(
        [texts](const frame::Field &f) { return texts.textOf(f.value().toString()); });
    field.setInputConversion([texts](frame::Field &f, const QString &text) {
        const QString code = texts.codeOf(text);
        // An empty code means the text was not recognised, so the field keeps its value.
        if (!code.isEmpty())
            f.setValue(code);
    });
}

}  // namespace rules
