#pragma once

#include "frame/wire/PacketTable.h"
#include "frame/wire/Value.h"

#include <QByteArray>
#include <QByteArrayView>

#include <stdexcept>

namespace frame {

// Malformed JSON, or JSON that is not a value of the wire protocol (a packet whose rows do
// not match its fields, an unknown "$" tag ...). what() is a Portuguese sentence.
class JsonError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

QByteArray toJson(const Value &value);
Value fromJson(QByteArrayView json);  // throws JsonError

// Fast path for the largest payloads: a bare PACKET object (not wrapped in "$packet").
DataPacket packetFromJson(QByteArrayView json);  // throws JsonError
TablePtr tableFromJson(QByteArrayView json);     // the same by column, as record sets keep it
QByteArray packetToJson(const DataPacket &packet);

}  // namespace frame
