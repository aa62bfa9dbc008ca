/*
 * Checks that an NCM record's two range bounds come together and in order, and that its unit
 * exists. The range check reads both bounds once and applies the rules of the bound it is told
 * about; the unit check asks the database.
 */
#include "taxdetail/ReferenceValidators.h"

#include "frame/core/Query.h"
#include "frame/core/RecordSet.h"

using namespace Qt::StringLiterals;

// The quantity range of an NCM record and the packaging unit it is counted in.

namespace taxdetail {

void ReferenceValidators::Vd_RangeMen(bool mandatory, RangeBound bound)
{
    frame::RecordSet &record = level(Level::NCM);
    frame::Field &start = *record.fieldByName(u"VRRANGINI");
    frame::Field &end = *record.fieldByName(u"VRRANGFIM");
    const bool hasStart = !blank(start);
    const bool hasEnd = !blank(end);

    // Start and Both pass here, End and Both pass the next block, so Both applies the two sets of
    // rules in turn.
    if (bound != RangeBound::End) {
        if (hasStart && !hasEnd && mandatory)
            refuse(end, u"Range_Fim_Inf"_s);
        if (hasStart && hasEnd && end.asFloat() < start.asFloat())
            refuse(start, u"Range_Ini_Men"_s);
    }
    if (bound != RangeBound::Start) {
        if (hasEnd && !hasStart && mandatory)
            refuse(start, u"Range_Ini_Inf"_s);
        // With Both, a reversed range such as 10 to 5 was already refused on the start above; this
        // comparison therefore decides when the end alone was edited, and shows the end instead.
        if (hasStart && hasEnd && start.asFloat() > end.asFloat())
            refuse(end, u"Range_Fim_Mai"_s);
    }
    // A unit needs a range to count in it.
    if (!hasStart && !hasEnd && !blank(*record.fieldByName(u"SGUNIDEMB")) && mandatory)
        refuse(start, u"Range_Ini_Inf"_s);
}

void ReferenceValidators::Vd_UnidMed(bool mandatory)
{
    frame::RecordSet &record = level(Level::NCM);
    frame::Field &unit = *record.fieldByName(u"SGUNIDEMB");
    showingOnFailure(unit, [&] {
        if (blank(unit)) {
            // One filled bound is enough to demand a unit, but not while leaving a column, where
            // mandatory is false.
            for (const char16_t *bound : {u"VRRANGINI", u"VRRANGFIM"}) {
                if (!blank(*record.fieldByName(bound)) && mandatory)
                    refuse(unit, u"Unid_Inf"_s);
            }
            return;
        }
        frame::Query &query = reopen(m_parts.qryUnidEmb, {{u"P_UNIDADE", unit.asString()}});
        if (query.isEmpty())
            refuse(unit, u"Unid_N_Cad"_s);
    });
}

}  // namespace taxdetail
