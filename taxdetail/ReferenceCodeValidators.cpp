/*
 * Tests a record's codes against a fixed list, a record set or a query, and stops the action at
 * the first failure. A blank code is settled before any lookup. CST, CFOP and document model are
 * then brought to their width, written back and searched for in that adjusted form, so the
 * write-back comes before the search. CST and document model finish by copying a description from
 * the row the search left current.
 */
#include "taxdetail/ReferenceValidators.h"

#include "frame/core/Query.h"
#include "frame/core/RecordSet.h"
#include "frame/core/Routines.h"

using namespace Qt::StringLiterals;

// The codes of the tax itself: fiscal code, CST, value range and CFOP; the document model
// of a CFOP record.

namespace taxdetail {

namespace {

// Taxes whose NF-e code is 11, 12 or 13 carry three-character CSTs; all others two.
int cstWidth(const QString &nfeTax)
{
    // Text that is no number gives 2, as does an empty code: "12" gives 3, "00" gives 2.
    bool number = false;
    const int code = nfeTax.toInt(&number);
    return number && code >= 11 && code <= 13 ? 3 : 2;
}

}  // namespace

void ReferenceValidators::vd_CodFiscal(bool mandatory, frame::Field &field)
{
    showingOnFailure(field, [&] {
        // Compared as it stands, with no width adjustment: a text of "01" is refused although "1"
        // passes.
        const QString code = field.asString();
        if (blank(field)) {
            if (mandatory)
                refuse(field, u"CodFiscal_DINF"_s);
            return;
        }
        // The three codes are the whole domain: there is no table of them.
        if (code != u"1" && code != u"2" && code != u"3")
            refuse(field, u"CodFiscal_NCAD"_s);
    });
}

void ReferenceValidators::vd_CST(bool mandatory, frame::Field &field, Level which)
{
    showingOnFailure(field, [&] {
        if (blank(field)) {
            // A blank CST is refused just when the caller demands one and the current tax has this
            // flag at "S"; without a current tax row taxText gives an empty text, so the blank
            // passes.
            if (mandatory && taxText(u"IDUTCSTREGFISC") == u"S")
                refuse(field, u"CST_DINF"_s);
            return;
        }
        const QString nfeTax = taxText(u"CDIMPOSTONFE");
        const QString cst = frame::Ajusta(field.asString(), cstWidth(nfeTax));
        field.setValue(cst);
        // A tax without an NF-e code is registered under its own code.
        const QString taxCode = nfeTax.isEmpty() ? taxText(u"CDIMPOSTO") : nfeTax;
        frame::RecordSet &params = *m_parts.cdsParamCST;
        // The search makes the matching row current in params, which the description copied below
        // relies on.
        if (!found(params, {u"CDIMPOSTO"_s, u"CDSITUTRIB"_s}, {taxCode, cst}, true))
            refuse(field, u"CST_NCAD"_s);
        level(which)
            .fieldByName(u"DSSITUTRIB")
            ->setValue(params.fieldByName(u"DSSITUTRIB")->value());
    });
}

void ReferenceValidators::vd_faixa_valores(frame::Field &start, frame::Field &end)
{
    if (taxText(u"IDUTFAIXVLR") != u"S")
        return;
    if (blank(start))
        refuse(start, u"FaixaInicial_DINF"_s);
    if (blank(end))
        refuse(end, u"FaixaFinal_DINF"_s);
    // Equal bounds pass: 100 to 100 is accepted, 100 to 99 is not. This failure goes through fail,
    // so the focus stays where it is.
    if (end.asFloat() < start.asFloat())
        fail(u"FaixaInicial_Maior"_s);
}

void ReferenceValidators::vd_CFOP(bool mandatory, frame::Field &field)
{
    showingOnFailure(field, [&] {
        if (blank(field)) {
            if (mandatory)
                refuse(field, u"CFOP_DINF"_s);
            return;
        }
        const QString code = frame::Ajusta(field.asString(), 3);
        field.setValue(code);
        if (!found(*m_parts.cdsCadastroCFOP, {u"CDCFOPPADRAO"_s}, {code}, true))
            refuse(field, u"CFOP_NCAD"_s);
    });
}

void ReferenceValidators::vd_DocFiscal(frame::Field &code, frame::Field &description)
{
    showingOnFailure(code, [&] {
        if (blank(code))
            return;
        const QString model = frame::Ajusta(code.asString(), code.size());
        code.setValue(model);
        // The parameters take the adjusted model, so it must be computed before the query is
        // reopened; no row back means the code is unknown.
        frame::Query &query =
            reopen(m_parts.qryModDocFisc, {{u"P_CDMODDOCFISC", model}, {u"P_TCDMODDOCFISC", {}}});
        if (query.isEmpty())
            refuse(code, u"DocumentoFisc_NCAD"_s);
        description.setValue(query.fieldByName(u"DSMODDOCFISC")->value());
    });
}

}  // namespace taxdetail
