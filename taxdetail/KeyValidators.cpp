#include "taxdetail/KeyValidators.h"

#include "frame/core/Field.h"
#include "frame/core/MensErro.h"
#include "frame/core/Messages.h"
#include "frame/core/Query.h"
#include "frame/core/RecordSet.h"
#include "frame/core/Routines.h"
#include "frame/core/ServerCall.h"
#include "frame/widgets/DbGrid.h"
#include "taxdetail/OverlapScan.h"
#include "taxdetail/TaxDetailLevels.h"

namespace taxdetail {

namespace {

using namespace Qt::StringLiterals;

const LevelDesc &levelDesc(Level level)
{
    return levels()[int(level)];
}

bool editing(const frame::RecordSet &set)
{
    const frame::RecordSet::State s = set.dsState();
    return s == frame::RecordSet::State::Edit || s == frame::RecordSet::State::Insert;
}

// The failure rule of both validators: whatever fails, their own check or a call they
// make, the key's column takes the focus before the failure goes on.
template <typename Body>
void focusingOnFailure(frame::DbGrid *grid, const QString &keyField, Body body)
{
    try {
        body();
    } catch (...) {
        if (grid) {
            grid->setFocus();
            grid->setSelectedField(keyField);
        }
        throw;
    }
}

}  // namespace

void KeyValidators::vd_NCM_imposto(bool fullCheck)
{
    frame::RecordSet &records = *m_parts.ncmRecords;
    if (!editing(records))
        return;
    focusingOnFailure(m_parts.ncmGrid, u"CDCLASFISC"_s, [&] {
        const frame::Messages &msg = *m_parts.messages;
        const QString code = records.fieldByName(u"CDCLASFISC")->asString();
        if (frame::EmptyString(code)) {
            if (fullCheck)
                frame::MensErro(msg.Msg(u"NCM_DINF"_s), true);
            return;
        }
        frame::RecordSet &table = *m_parts.ncmTable;
        // Loaded on first need and kept for the screen's life.
        if (table.isEmpty())
            frame::ServerCall::loadInto(*m_parts.net, table, u"getClassFisc"_s, {});
        if (table.locateValue(u"CDCLASFISC", code, true)) {
            records.fieldByName(u"DSCLASFISC")->setValue(table.fieldByName(u"DSCLASFISC")->value());
        } else {
            // A code the table lacks is accepted, without a description, when the server
            // finds classifications for it.
            frame::ServerCall::loadInto(*m_parts.net, *m_parts.ncmIncomplete,
                                        u"getClassFiscIncompleta"_s, {frame::Value(code)});
            if (m_parts.ncmIncomplete->isEmpty())
                frame::MensErro(msg.Msg(u"NCM_NCAD"_s), true);
        }
        if (fullCheck)
            scanOverlap(levelDesc(Level::NCM), records, *m_parts.ncmAux, msg);
    });
}

void KeyValidators::vd_Produto_imposto(bool fullCheck)
{
    frame::RecordSet &records = *m_parts.productRecords;
    if (!editing(records))
        return;
    focusingOnFailure(m_parts.productGrid, u"CDARVPROD"_s, [&] {
        const frame::Messages &msg = *m_parts.messages;
        const QString code = records.fieldByName(u"CDARVPROD")->asString();
        if (frame::EmptyString(code)) {
            if (fullCheck)
                frame::MensErro(msg.Msg(u"Produto_DINF"_s), true);
            return;
        }
        frame::Query &query = *m_parts.productQuery;
        query.close();
        query.paramByName(u"P_CDARVPROD").setAsString(code);
        query.paramByName(u"P_TCDARVPROD").setAsString(QString());
        query.open();
        if (query.isEmpty())
            frame::MensErro(msg.Msg(u"Produto_NCAD"_s), true);
        records.fieldByName(u"NMPRODUTO")->setValue(query.fieldByName(u"NMPRODUTO")->value());
        records.fieldByName(u"CDPRODUTO")->setValue(query.fieldByName(u"CDPRODUTO")->value());
        if (fullCheck)
            scanOverlap(levelDesc(Level::Produto), records, *m_parts.productAux, msg);
    });
}

}  // namespace taxdetail
