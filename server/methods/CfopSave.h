#pragma once

#include "frame/wire/Packet.h"

#include <QString>

namespace server {

struct MethodContext;
struct CfopLevel;

// Saves a delta of one level's CFOP records, all or nothing in the request's transaction: an
// update or delete of a record changed since it was loaded is a conflict; a record refers only
// to registered codes, keeps the rate differential to interstate operations and shares its
// list's state scope with no other record (CfopChecks.h); a deleted record takes its messages
// along, a record moved to another scope moves them; an active rule whose CFOP records change
// is stored inactive.
void saveCfopRecords(MethodContext &ctx, const CfopLevel &level, const frame::DeltaPacket &delta);

// Saves a delta of the messages of one CFOP record, named by the arguments after the delta:
// rule, [NCM or product,] state scope. Returns NRSEQMSG of the last message inserted or
// updated (RecordMessages.h).
QString saveCfopMessages(MethodContext &ctx, const CfopLevel &level);

}  // namespace server
