/*
 * Connects the form's two moments of checking to the same validators. Before a post, runReference
 * is called with a chain step and demands the codes that step requires; on leaving a column, run
 * checks that column and lets a blank pass. Both take the level from the descriptor and the fields
 * from the current record. A validator that refuses throws, so whatever follows it in a step is
 * skipped.
 */
#include "taxdetail/DetailChecks.h"

#include "taxdetail/LevelDesc.h"
#include "taxdetail/OverlapScan.h"
#include "taxdetail/ReferenceValidators.h"

#include "frame/core/RecordSet.h"

// The steps that check codes against their references: the validators of the fields, the
// level's key and the overlap scan, in the chain and on leaving a column.

namespace taxdetail {

using namespace Qt::StringLiterals;

// Maps one chain step to its validators, passing true where a blank must be refused. Steps that
// are not listed fall to the default and do nothing here.
void DetailChecks::runReference(ChainStep step)
{
    ReferenceValidators &v = *m_parts.validators;
    const Level level = m_desc.level;
    switch (step) {
        case ChainStep::LevelKey:
            // The level key's check is an optional callback; true asks for the strict form used
            // before a post, false is passed on leaving the column.
            if (m_parts.levelKey)
                m_parts.levelKey(true);
            return;
        case ChainStep::FiscalCode:
            return v.vd_CodFiscal(true, field(u"CDFISCAL"));
        case ChainStep::Cst:
            return v.vd_CST(true, field(u"CDSITUTRIB"), level);
        case ChainStep::QuantityRange:
            // The range goes first: with a start but no end the step stops there, and the unit is
            // not looked up.
            v.Vd_RangeMen(true, RangeBound::Both);
            return v.Vd_UnidMed(true);
        case ChainStep::ValueRange:
            return v.vd_faixa_valores(field(u"VRINIFAIXA"), field(u"VRFIMFAIXA"));
        case ChainStep::Cfop:
            // Only the taxes that carry a CFOP check it; the others leave it alone.
            if (taxText(u"CDIMPOSTONFE") == u"00")
                v.vd_CFOP(taxText(u"IDUTCFOPREGFISC") == u"S", field(u"CDFISCOPER"));
            return;
        case ChainStep::OriginScope:
            return checkScope(true);
        case ChainStep::DestinationScope:
            return checkScope(false);
        case ChainStep::ReferenceCodes:
            // These codes stay optional even before a post, hence false; a filled one must still
            // be found. The benefit is searched for under the origin state.
            v.Vd_EnqLegalIPI(false, field(u"CDENQLEGALIPI"));
            v.Vd_CodEspSubTrib(false, field(u"CDCEST"));
            v.Vd_CodBenefFiscal(false, field(u"SGESTAORIG"), field(u"CDBENEFFISCAL"));
            return v.Vd_CodClassTrib(field(u"CDCLASSTRIB"));
        case ChainStep::ScopeAgreement:
            // One hidden column among the four is enough to skip the comparison, since its code
            // could not be seen or corrected in the grid.
            for (const char16_t *name :
                 {u"CDPAISORIG", u"SGESTAORIG", u"CDPAISDEST", u"SGESTADEST"})
                if (!columnVisible(name))
                    return;
            return v.vd_AbrangenciaCST(level);
        default:
            return;
    }
}

// A specific side's country, state and municipality, each where its column shows.
void DetailChecks::checkScope(bool origin)
{
    // Any value other than "E" on this side's type field skips all three lookups.
    if (text(origin ? u"IDTIPOORIGFISC" : u"IDTIPODESTFISC") != u"E")
        return;
    ReferenceValidators &v = *m_parts.validators;
    const Side side = origin ? Side::Origin : Side::Destination;
    const Level level = m_desc.level;
    const QString country = origin ? u"CDPAISORIG"_s : u"CDPAISDEST"_s;
    const QString state = origin ? u"SGESTAORIG"_s : u"SGESTADEST"_s;
    const QString municipality = origin ? u"CDMUNIORIG"_s : u"CDMUNIDEST"_s;
    // Country, state and municipality run in this order because each later query takes the earlier
    // codes from the record. A hidden column is passed over, but its stored value still serves as
    // a parameter.
    if (columnVisible(country))
        v.vd_pais(true, field(country), level, side);
    if (columnVisible(state))
        v.vd_estado(true, field(state), level, side);
    if (columnVisible(municipality))
        v.vd_municipio(true, field(municipality), level, side);
}

// Hands the free function this level's record set, its comparison copy and a callback that moves
// the focus through this object.
void DetailChecks::scanOverlap()
{
    // The namespace is spelled out because the member of the same name hides the free function
    // here.
    taxdetail::scanOverlap(m_desc, *m_parts.set, *m_parts.aux, *m_parts.messages,
                           [this](QStringView fieldName) { focus(fieldName.toString()); });
}

// Checks the column just left. A blank code passes, but a filled one faces the same lookup as
// before a post.
void DetailChecks::run(const ColumnExit &exit)
{
    ReferenceValidators &v = *m_parts.validators;
    const Level level = m_desc.level;
    frame::Field &left = field(exit.field);
    // Any letter but 'O' means destination; the value matters just to the country, state and
    // municipality cases.
    const Side side = exit.side == 'O' ? Side::Origin : Side::Destination;
    switch (exit.check) {
        case ColumnCheck::FiscalCode:
            return v.vd_CodFiscal(false, left);
        case ColumnCheck::Cst:
            return v.vd_CST(false, left, level);
        case ColumnCheck::Country:
            return v.vd_pais(false, left, level, side);
        case ColumnCheck::State:
            return v.vd_estado(false, left, level, side);
        case ColumnCheck::Municipality:
            return v.vd_municipio(false, left, level, side);
        case ColumnCheck::Cfop:
            // The same condition as in the chain, so a CFOP is not refused here for a tax whose
            // post would ignore it.
            if (taxText(u"CDIMPOSTONFE") == u"00")
                v.vd_CFOP(false, left);
            return;
        case ColumnCheck::LegalFramework:
            return v.Vd_EnqLegalIPI(false, left);
        case ColumnCheck::Cest:
            return v.Vd_CodEspSubTrib(false, left);
        case ColumnCheck::FiscalBenefit:
            return v.Vd_CodBenefFiscal(false, field(u"SGESTAORIG"), left);
        case ColumnCheck::TaxClassification:
            return v.Vd_CodClassTrib(left);
        case ColumnCheck::RangeStart:
            return v.Vd_RangeMen(false, RangeBound::Start);
        case ColumnCheck::RangeEnd:
            return v.Vd_RangeMen(false, RangeBound::End);
        case ColumnCheck::Unit:
            return v.Vd_UnidMed(false);
        case ColumnCheck::LevelKey:
            if (m_parts.levelKey)
                m_parts.levelKey(false);
            return;
    }
}

}  // namespace taxdetail
