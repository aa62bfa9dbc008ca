#pragma once

#include "frame/wire/Packet.h"

namespace server {

struct MethodContext;

// Saves a delta of a rule's tax list into IMPOSTOREGRA, one change at a time so that each
// check sees the changes before it; the request's transaction makes it all or nothing.
// Refuses (RuleError) an unknown rule or tax, a tax outside the rule's tax group, a second
// row of one tax and origin, a changed rule or tax code. A tax whose origin changes takes
// its detail records along; a deleted tax takes its detail records and their messages.
void saveRuleTaxes(MethodContext &ctx, const frame::DeltaPacket &delta);

}  // namespace server
