#pragma once

#include "frame/wire/Packet.h"
#include "frame/wire/Value.h"

#include <QByteArrayView>
#include <QList>

#include <functional>

namespace sql {
class Rows;
}

namespace server {

// The rows of an executed SELECT written straight into the wire form of a packet of the
// declared fields ({"$packet":...}), with no cell held on the way: each column is read by
// the field's name (ignoring case), texts as their stored UTF-8 cut to the field's size (as
// the client record set would cut them), dates as their stored civil text. A declared field
// the query lacks is a programming error and throws sql::DatabaseError.
frame::Value streamedPacket(sql::Rows &rows, const QList<frame::FieldDef> &fields);

// Takes the next bytes of a packet written in pieces; what it was given is gone after it
// returns.
using PacketFlush = std::function<void(QByteArrayView piece)>;

// The same bytes, handed to flush in pieces of about pieceBytes as the rows are read, so a
// long list never sits whole in memory. A throw of flush ends the writing.
void streamPacket(sql::Rows &rows, const QList<frame::FieldDef> &fields, qsizetype pieceBytes,
                  const PacketFlush &flush);

}  // namespace server
