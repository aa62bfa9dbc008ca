#pragma once

#include "frame/wire/Packet.h"
#include "frame/wire/Value.h"
#include "server/database/PacketFields.h"
#include "server/database/Param.h"

#include <QList>
#include <QString>

namespace server {

class KeyedList;
struct MethodContext;

// Runs a SELECT with bound values and answers its rows as a data packet of the declared
// fields, written as JSON straight from the rows (see StreamedPacket.h).
frame::Value packetOf(MethodContext &ctx, const QString &sql, const sql::Params &params,
                      const QList<frame::FieldDef> &fields);

// The same packet as the method's whole result: written into the reply as its rows are
// read when the reply streams (what it returns is then not used), returned otherwise.
frame::Value resultPacketOf(MethodContext &ctx, const QString &sql, const sql::Params &params,
                            const QList<frame::FieldDef> &fields);

// Rows from..from + count - 1 of a list kept in memory as the method's whole result, the
// same bytes resultPacketOf() gives for the same rows: written into the reply in pieces
// when it streams, returned otherwise.
frame::Value keptRowsResult(MethodContext &ctx, const KeyedList &list, qsizetype from,
                            qsizetype count);

// "T" in an argument position means every row.
bool isAll(const QString &argument);

}  // namespace server
