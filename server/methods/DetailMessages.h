#pragma once

#include "frame/wire/Packet.h"
#include "frame/wire/Value.h"

#include <QList>
#include <QString>

namespace server {

struct MethodContext;
struct TaxDetailLevel;

// The fields of the screen's message list, the same for the messages of a tax detail record
// and of a CFOP record: rule, tax, NCM, detail sequence, product, interstate flag, the
// message's number within its record, its text.
const QList<frame::FieldDef> &messageFields();

// Saves a delta of the messages of one tax detail record, named by the arguments after the
// delta (rule, tax, [NCM or product,] sequence). The record must be stored at the level; an
// inserted message takes the record's keys from the arguments and the next NRSEQMSG of the
// record from the server, whatever it carried; a changed or deleted message must belong to
// that record. An active rule is stored inactive. Returns NRSEQMSG of the last message
// inserted or updated.
QString saveDetailMessages(MethodContext &ctx, const TaxDetailLevel &level);

// GetMensagem: the messages of one detail or CFOP record, chosen by the context code (the
// seventh argument) from the arguments it fills.
frame::Value detailOrCfopMessages(MethodContext &ctx);

}  // namespace server
