#pragma once

#include <QString>

#include <functional>

namespace frame {
class DbGrid;
class Messages;
class NetConnection;
class Query;
class RecordSet;
}  // namespace frame

namespace taxdetail {

// Where an NCM code typed into a record is looked up: the NCM table, loaded on first need
// and kept for the screen's life, then the server's search of incomplete codes.
struct NcmLookup
{
    frame::NetConnection *net = nullptr;
    const frame::Messages *messages = nullptr;
    frame::RecordSet *table = nullptr;       // cdsClasFisc
    frame::RecordSet *incomplete = nullptr;  // cdsPesqClassFiscIncompleto
};

// The key lookups the NCM and product records of the tax details and the CFOPs share. Each
// reads the key of the current row of `records`, which edits or inserts. An empty key is
// refused ("..._DINF") when `mandatory` and passes otherwise; the answer says whether a key
// was there. A key that is not registered is refused ("..._NCAD"); refusals are MensErro
// with abort, a server error goes on with the server's text.
//
// CDCLASFISC: found in the table, its description goes to DSCLASFISC; found only by the
// incomplete search, it is kept as typed, without a description.
bool lookUpNcm(const NcmLookup &lookup, frame::RecordSet &records, bool mandatory);
// CDARVPROD: qryProduto (P_CDARVPROD, P_TCDARVPROD empty) fills NMPRODUTO and CDPRODUTO.
bool lookUpProduct(frame::Query &query, const frame::Messages &messages, frame::RecordSet &records,
                   bool mandatory);

// Runs `body`; whatever fails in it, `grid` takes the focus on `keyField` before the
// failure goes on.
void focusingOnFailure(frame::DbGrid *grid, const QString &keyField,
                       const std::function<void()> &body);

}  // namespace taxdetail
