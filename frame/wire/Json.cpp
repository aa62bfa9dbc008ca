/*
 * Converts between protocol values and JSON bytes. Each call makes its own reader or writer, so
 * cached texts and dates serve a single document. Parsed elements belong to the thread's parser,
 * so each reading function converts them completely before it returns.
 */
#include "frame/wire/Json.h"

#include "frame/wire/JsonReader.h"
#include "frame/wire/JsonWriter.h"

namespace frame {

QByteArray toJson(const Value &value)
{
    JsonWriter writer;
    writer.writeValue(value);
    return writer.take();
}

Value fromJson(QByteArrayView json)
{
    JsonReader reader;
    return reader.readValue(parseJson(json));
}

DataPacket packetFromJson(QByteArrayView json)
{
    JsonReader reader;
    return reader.readPacket(parseJson(json));
}

TablePtr tableFromJson(QByteArrayView json)
{
    JsonReader reader;
    return reader.readTable(parseJson(json));
}

QByteArray packetToJson(const DataPacket &packet)
{
    JsonWriter writer;
    // Most cells are short codes: about ten bytes each is a fair first guess.
    writer.reserve(qsizetype(64) + packet.rows.size() * packet.fields.size() * 10);
    writer.writePacket(packet);
    return writer.take();
}

}  // namespace frame
