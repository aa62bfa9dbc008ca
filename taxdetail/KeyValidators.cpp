/*
 * Runs the key lookup of the NCM or product record and, on a full check, the level's overlap scan
 * after it. Both steps run inside focusingOnFailure, so a failure in either puts the focus on the
 * key's column.
 */
#include "taxdetail/KeyValidators.h"

#include "frame/core/RecordSet.h"
#include "taxdetail/KeyLookups.h"
#include "taxdetail/OverlapScan.h"
#include "taxdetail/TaxDetailLevels.h"

namespace taxdetail {

namespace {

using namespace Qt::StringLiterals;

const LevelDesc &levelDesc(Level level)
{
    // Indexed by the enum's value, so the table must keep the order of Level.
    return levels()[int(level)];
}

}  // namespace

void KeyValidators::vd_NCM_imposto(bool fullCheck)
{
    frame::RecordSet &records = *m_parts.ncmRecords;
    if (!records.isEditing())
        return;
    focusingOnFailure(m_parts.ncmGrid, u"CDCLASFISC"_s, [&] {
        const NcmLookup lookup{.net = m_parts.net,
                               .messages = m_parts.messages,
                               .table = m_parts.ncmTable,
                               .incomplete = m_parts.ncmIncomplete};
        // The lookup comes first and runs even without `fullCheck`; the scan follows only when a
        // key was given and accepted.
        if (lookUpNcm(lookup, records, fullCheck) && fullCheck)
            scanOverlap(levelDesc(Level::NCM), records, *m_parts.ncmAux, *m_parts.messages);
    });
}

void KeyValidators::vd_Produto_imposto(bool fullCheck)
{
    frame::RecordSet &records = *m_parts.productRecords;
    if (!records.isEditing())
        return;
    focusingOnFailure(m_parts.productGrid, u"CDARVPROD"_s, [&] {
        if (lookUpProduct(*m_parts.productQuery, *m_parts.messages, records, fullCheck) &&
            fullCheck)
            scanOverlap(levelDesc(Level::Produto), records, *m_parts.productAux, *m_parts.messages);
    });
}

}  // namespace taxdetail
