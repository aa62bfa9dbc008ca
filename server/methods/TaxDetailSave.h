#pragma once

#include "frame/wire/Packet.h"

#include <QString>

namespace server {

struct MethodContext;
struct TaxDetailLevel;
struct TableSpec;

// How one level's record set is saved into its table: the names shown beside codes are
// carried but not written, and the server assigns NRSEQDADOSFISC to every inserted record
// (unique over the three levels, as the messages find their record by it).
const TableSpec &taxDetailTableSpec(const TaxDetailLevel &level);

// Saves a delta of one level's tax detail records, all or nothing in the request's
// transaction: an update or delete of a record changed since it was loaded is a conflict;
// a record refers only to registered codes and its scope overlaps no other record of its
// list (TaxDetailChecks.h), both checked on the records as the whole delta leaves them; a
// deleted record takes its messages along; an active rule whose details change is stored
// inactive. Returns the sequence of the last record inserted or updated (empty when the
// delta only deletes).
QString saveTaxDetails(MethodContext &ctx, const TaxDetailLevel &level,
                       const frame::DeltaPacket &delta);

}  // namespace server
