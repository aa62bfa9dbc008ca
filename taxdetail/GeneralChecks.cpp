/*
 * Compares the record's fields with the current tax, the CST parameters and the server's answer,
 * and passes each mismatch to refuse with a message key and the field concerned. The rate and CST
 * checks act only while the record is being edited, whereas checkScopeConsistency has no such
 * condition. hasCstParameter searches the rows paramCST already holds and loads nothing, so that
 * set must be filled beforehand. The scope check reads the flags that deriveScopeFlags writes.
 */
#include "taxdetail/DetailChecks.h"

#include "frame/core/Messages.h"
#include "frame/core/RecordSet.h"
#include "frame/core/ServerCall.h"

// The general checks of a tax detail record: its rate, the rate the server allows for its
// CST, what the CST parameters demand, and how its scope flags agree with each other.

namespace taxdetail {

using namespace Qt::StringLiterals;
using frame::Value;

namespace {

const QString kRate = u"VRALIQUOTA"_s;
const QString kStateFlag = u"IDCSTINTEREST"_s;

// A percentage: "N" or nothing in the tax's per-quantity switch.
bool percentage(const QString &perQuantity)
{
    return perQuantity.isEmpty() || perQuantity == u"N";
}

}  // namespace

void DetailChecks::checkRateGiven()
{
    // Only a null rate counts as missing; a rate of 0 was given and passes.
    if (editing() && field(kRate).isNull())
        refuse(kRate, u"Aliquota_DINF"_s);
}

void DetailChecks::checkRateRange()
{
    // A tax charged per quantity has no percentage here, so the limits do not apply to it. For the
    // others both ends are allowed: 0 and 100 pass, 100.5 and -1 are refused.
    if (!editing() || !percentage(taxText(u"IDUTVLRQTDEIMPO")))
        return;
    const double rate = field(kRate).asFloat();
    if (rate > 100.0 || rate < 0.0)
        refuse(kRate, u"Aliq_Maior"_s);
}

void DetailChecks::checkRateOnServer()
{
    const QString nfe = taxText(u"CDIMPOSTONFE");
    const QString cst = text(u"CDSITUTRIB");
    if (!editing() || (nfe != u"50" && nfe != u"60") ||
        QStringList{u"05"_s, u"49"_s, u"99"_s}.contains(cst))
        return;
    // The rate itself counts for fiscal code 1 only; otherwise any rate of the CST does, which
    // the server tells from the whole number 0.
    const Value rate =
        text(u"CDFISCAL") == u"1" ? Value::fromDouble(field(kRate).asFloat()) : Value::fromInt32(0);
    // A failed call puts the focus on the rate and goes on with its own error. An answer without
    // rows is a different case: the call worked, but the server allows no such rate.
    try {
        frame::ServerCall::loadInto(*m_parts.net, *m_parts.rateAnswer, u"getAliquotaCST"_s,
                                    {Value(nfe), Value(cst), rate}, 6,
                                    m_parts.messages->Msg(u"Validando"_s));
    } catch (...) {
        focus(kRate);
        throw;
    }
    if (m_parts.rateAnswer->isEmpty())
        refuse(kRate, u"Aliq_Invalida"_s);
}

// True when at least one row matches the tax, the CST and, if `flag` is named, that column's
// value. With an empty `flag` it only tells whether the pair has parameters at all. The set's
// CDIMPOSTO is compared with the tax's CDIMPOSTONFE, not with its CDIMPOSTO.
bool DetailChecks::hasCstParameter(const QString &flag, const QString &value) const
{
    const frame::RecordSet &params = *m_parts.paramCST;
    const frame::Field *tax = params.fieldByName(u"CDIMPOSTO");
    const frame::Field *cst = params.fieldByName(u"CDSITUTRIB");
    const frame::Field *flagged = flag.isEmpty() ? nullptr : params.fieldByName(flag);
    const QString nfe = taxText(u"CDIMPOSTONFE");
    const QString code = text(u"CDSITUTRIB");
    const auto same = [&](int row, const frame::Field *f, const QString &wanted) {
        return params.cellAt(row, f->index()).toString().compare(wanted, Qt::CaseInsensitive) == 0;
    };
    for (int row = 0; row < params.recordCount(); ++row) {
        if (same(row, tax, nfe) && same(row, cst, code) && (!flagged || same(row, flagged, value)))
            return true;
    }
    return false;
}

void DetailChecks::checkCstParameters()
{
    // A tax and CST without a parameter row have nothing demanded of them.
    if (!editing() || !hasCstParameter(QString(), QString()))
        return;
    const QString code = text(u"CDFISCAL");
    const QString codeFlags[] = {u"IDUTICDFISCAL1"_s, u"IDUTICDFISCAL2"_s, u"IDUTICDFISCAL3"_s};
    // Fiscal code "2" needs a row with IDUTICDFISCAL2 = "S". A code other than 1, 2 or 3, or an
    // empty one, matches no turn of the loop and passes.
    for (int i = 0; i < 3; ++i) {
        if (code == QString::number(i + 1) && !hasCstParameter(codeFlags[i], u"S"_s))
            refuse(u"CDFISCAL"_s, u"CodFiscal_Invalido"_s);
    }
    if (taxText(u"IDUTVLRQTDEIMPO") == u"S" && !hasCstParameter(u"IDUTIALIQQTCST"_s, u"N"_s))
        refuse(u"CDSITUTRIB"_s, u"CST_Qtde_Invalido"_s);
    // The credit type and the nature of the base are demanded only of a CST whose parameters use a
    // credit type.
    if (!hasCstParameter(u"IDUTITIPCREDITO"_s, u"S"_s))
        return;
    if (text(u"CDTPCRPICOSTNFE").isEmpty())
        refuse(u"CDTPCRPICOSTNFE"_s, u"TipoCredito_DINF"_s);
    if (text(u"CDNATUBCPCSTNFE").isEmpty())
        refuse(u"CDNATUBCPCSTNFE"_s, u"NaturezaBaseCalculo_DINF"_s);
}

void DetailChecks::checkScopeConsistency()
{
    const QString national = text(u"IDCSTINTERNA");
    const QString state = text(kStateFlag);
    const QString countryFrom = text(u"CDPAISORIG"), countryTo = text(u"CDPAISDEST");
    const QString stateFrom = text(u"SGESTAORIG"), stateTo = text(u"SGESTADEST");
    if (national == u"I" && state != u"I")
        refuse(kStateFlag, u"OpInternacioanal"_s);
    // A filled side differs from an empty one, so a state given only as origin also contradicts
    // "E".
    if (state == u"E" && (countryFrom != countryTo || stateFrom != stateTo))
        refuse(kStateFlag, u"OpEstadual"_s);
    // With all four places empty the two sides are equal without saying anything, so "I" is left
    // alone then. The same country on both sides with no states is enough to refuse it.
    const bool anyPlace = !countryFrom.isEmpty() || !countryTo.isEmpty() || !stateFrom.isEmpty() ||
                          !stateTo.isEmpty();
    if (state == u"I" && anyPlace && countryFrom == countryTo && stateFrom == stateTo)
        refuse(kStateFlag, u"OpInterestadual"_s);
}

}  // namespace taxdetail
