/*
 * Resolves the key typed into a record and copies what belongs to it into the same record. Both
 * lookups first pass the key through keyGiven, then search, and refuse a key that is not found.
 * The NCM lookup tries the table held in memory before it asks the server; the product lookup runs
 * its query each time. focusingOnFailure is the wrapper callers put around them, so that a refusal
 * leaves the user at the key.
 */
#include "taxdetail/KeyLookups.h"

#include "frame/core/Field.h"
#include "frame/core/MensErro.h"
#include "frame/core/Messages.h"
#include "frame/core/Query.h"
#include "frame/core/RecordSet.h"
#include "frame/core/Routines.h"
#include "frame/core/ServerCall.h"
#include "frame/widgets/DbGrid.h"

namespace taxdetail {

using namespace Qt::StringLiterals;

namespace {

// The key of the current row; an empty one is refused with `missingKey` when mandatory.
bool keyGiven(const QString &code, bool mandatory, const frame::Messages &messages,
              const QString &missingKey)
{
    if (!frame::EmptyString(code))
        return true;
    if (mandatory)
        frame::MensErro(messages.Msg(missingKey), true);
    // Reached for an empty key that is optional: no error, but the caller learns there is nothing
    // to look up.
    return false;
}

}  // namespace

bool lookUpNcm(const NcmLookup &lookup, frame::RecordSet &records, bool mandatory)
{
    const frame::Messages &msg = *lookup.messages;
    const QString code = records.fieldByName(u"CDCLASFISC")->asString();
    if (!keyGiven(code, mandatory, msg, u"NCM_DINF"_s))
        return false;
    frame::RecordSet &table = *lookup.table;
    // An empty table is taken as not loaded yet; once it has rows, later lookups reuse them.
    if (table.isEmpty())
        frame::ServerCall::loadInto(*lookup.net, table, u"getClassFisc"_s, {});
    if (table.locateValue(u"CDCLASFISC", code, true)) {
        records.fieldByName(u"DSCLASFISC")->setValue(table.fieldByName(u"DSCLASFISC")->value());
        return true;
    }
    // A code the table lacks is accepted, without a description, when the server finds
    // classifications for it.
    frame::ServerCall::loadInto(*lookup.net, *lookup.incomplete, u"getClassFiscIncompleta"_s,
                                {frame::Value(code)});
    if (lookup.incomplete->isEmpty())
        frame::MensErro(msg.Msg(u"NCM_NCAD"_s), true);
    return true;
}

bool lookUpProduct(frame::Query &query, const frame::Messages &messages, frame::RecordSet &records,
                   bool mandatory)
{
    const QString code = records.fieldByName(u"CDARVPROD")->asString();
    if (!keyGiven(code, mandatory, messages, u"Produto_DINF"_s))
        return false;
    // The query is closed first so that opening it runs the search with the new code.
    query.close();
    query.paramByName(u"P_CDARVPROD").setAsString(code);
    query.paramByName(u"P_TCDARVPROD").setAsString(QString());
    query.open();
    if (query.isEmpty())
        frame::MensErro(messages.Msg(u"Produto_NCAD"_s), true);
    // Written only after the row was found, so a refused code leaves the product's name and code
    // as they were.
    records.fieldByName(u"NMPRODUTO")->setValue(query.fieldByName(u"NMPRODUTO")->value());
    records.fieldByName(u"CDPRODUTO")->setValue(query.fieldByName(u"CDPRODUTO")->value());
    return true;
}

void focusingOnFailure(frame::DbGrid *grid, const QString &keyField,
                       const std::function<void()> &body)
{
    try {
        body();
    } catch (...) {
        if (grid) {
            grid->setFocus();
            grid->setSelectedField(keyField);
        }
        // Rethrows the same exception, so the caller still sees the original failure and its
        // abort.
        throw;
    }
}

}  // namespace taxdetail
