#pragma once

#include "frame/wire/Packet.h"
#include "frame/wire/Value.h"

#include <QByteArrayView>
#include <QList>

#include <functional>
#include <vector>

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

// The same bytes kept whole, with where each row begins: a list kept in memory is then
// answered whole, or a run of its rows, without being written again. Row i starts with its
// '[' at rowStarts[i]; rows i to j - 1 are the bytes from rowStarts[i] up to the ',' before
// row j (rowsEnd after the last row). eachRow sees each row before it is written.
struct IndexedPacket
{
    QByteArray json;
    qsizetype rowsBegin = 0;  // just after the rows' opening '['
    qsizetype rowsEnd = 0;    // at the rows' closing ']'
    std::vector<qsizetype> rowStarts;
};
IndexedPacket indexedPacket(sql::Rows &rows, const QList<frame::FieldDef> &fields,
                            const std::function<void(const sql::Rows &)> &eachRow);

}  // namespace server
