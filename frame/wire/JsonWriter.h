#pragma once

#include "frame/wire/Value.h"

#include <QByteArray>
#include <QStringView>

namespace frame {

// Appends the wire form of values to one buffer. Doubles use the shortest text that
// reads back exactly; strings are written as UTF-8 straight from UTF-16.
class JsonWriter
{
public:
    void writeNull() { m_out.append("null", 4); }
    void writeString(QStringView text);
    void writeNumber(double number);  // throws JsonError for NaN and infinities
    void writeInteger(qint64 number) { m_out.append(QByteArray::number(number)); }
    void writeRaw(QByteArrayView json) { m_out.append(json); }
    void writeValue(const Value &value);
    void writePacket(const DataPacket &packet);
    void writeDelta(const DeltaPacket &delta);

    QByteArray take() { return std::move(m_out); }
    void reserve(qsizetype bytes) { m_out.reserve(bytes); }

private:
    void writeDate(const QDateTime &when);
    void writeTagged(const char *tag);
    void writeArray(const QList<Value> &items);
    void writeFields(const QList<FieldDef> &fields);
    void writeRow(const Row &row, const QList<FieldDef> &fields);
    void writeCell(const QVariant &cell, FieldType type);

    QByteArray m_out;
};

}  // namespace frame
