/*
 * Declares the fields of the error list and supplies the words shown for its codes. Two display
 * conversions cover the level and the fiscal code, and a calculation handler fills DSERRO from
 * IDERRO. All three end in the text functions here, which look up the wording in Messages by key.
 */
#include "rules/ErrorListTexts.h"

#include "frame/core/DisplayFormat.h"
#include "frame/core/FieldTable.h"
#include "frame/core/Messages.h"
#include "frame/core/RecordSet.h"

#include <cmath>

namespace errorlist {

namespace {

// Codes 0 to 15 have a message each; raise this only together with new "Erro" messages.
constexpr int kLastKnownError = 15;

using frame::FieldRow;
constexpr frame::FieldType S = frame::FieldType::String;
constexpr frame::FieldType D = frame::FieldType::Double;

constexpr FieldRow kFields[] = {
    {u"CDIMPOSTO", S, 2, u"Imposto"},
    {u"CDIMPOSTONFE", S, 2, u"Imposto NFE"},
    {u"CDSITUTRIB", S, 3, u"CST"},
    {u"CDFISCAL", S, 1, u"Código Fiscal"},
    {u"VRALIQUOTA", D, 0, u"Alíquota", u"#,##0.0000"},
    {u"CDFISCOPER", S, 10, u"CFOP"},
    {u"IDCADPADRAO", S, 1, u"Tipo"},
    {u"IDERRO", D, 0, nullptr, nullptr, true},
};

}  // namespace

QString errorText(const frame::Messages &messages, const QVariant &code)
{
    bool ok = false;
    const double number = code.toDouble(&ok);
    // 7 gives the key "Erro7", while 16, -1 and 2.5 fall through to "ErroOutros" with the number
    // appended. Without the floor test, 2.5 would be cut to 2 and show the wrong message.
    if (ok && number >= 0 && number <= kLastKnownError && number == std::floor(number))
        return messages.Msg(QStringLiteral("Erro%1").arg(int(number)));
    const QString written = ok ? frame::brazilianNumber(number) : code.toString();
    return messages.Msg(QStringLiteral("ErroOutros")) + written;
}

QString levelText(const frame::Messages &messages, const QString &level)
{
    if (level == u"S")
        return messages.Msg(QStringLiteral("Padrao"));
    if (level == u"N")
        return messages.Msg(QStringLiteral("PorProduto"));
    if (level == u"X")
        return messages.Msg(QStringLiteral("PorNCM"));
    return QString();
}

QString fiscalCodeText(const frame::Messages &messages, const QString &code)
{
    // The code becomes part of the key, "2" giving "CodFisc2", so other values are kept out of the
    // lookup.
    if (code == u"1" || code == u"2" || code == u"3")
        return messages.Msg(QStringLiteral("CodFisc") + code);
    return QString();
}

void declareErrorList(frame::RecordSet &set, const frame::Messages &messages)
{
    // Comes first because the fieldByName results below are used without a null check.
    frame::declareFields(set, kFields);
    set.addCalculatedField(QStringLiteral("DSERRO"), S, 100)
        ->setDisplayLabel(QStringLiteral("Erro"));
    // The handlers capture messages by value, as they run after this function has returned.
    set.fieldByName(u"IDCADPADRAO")->setDisplayConversion([messages](const frame::Field &f) {
        return levelText(messages, f.asString());
    });
    set.fieldByName(u"CDFISCAL")->setDisplayConversion([messages](const frame::Field &f) {
        return fiscalCodeText(messages, f.asString());
    });
    set.events().onCalcFields = [messages](frame::RecordSet &errors) {
        errors.fieldByName(u"DSERRO")->setValue(
            errorText(messages, errors.fieldByName(u"IDERRO")->value()));
    };
}

}  // namespace errorlist
