#pragma once

#include "frame/wire/Packet.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <variant>

namespace frame {

class PacketTable;
class PacketForms;

// One value of the wire protocol: null, string, double, 32-bit integer, date-time,
// data packet, delta packet or array. Kinds never convert silently into each other.
// An encoded value is any of these already written out as JSON: the server keeps lists
// that seldom change that way and sends the bytes again without writing them each time.
// Only the server makes one; reading JSON never gives one.
class Value
{
public:
    enum class Kind { Null, String, Double, Int32, DateTime, Packet, Delta, Array, Encoded };

    Value() = default;
    Value(const QString &text) : m_data(text) {}
    Value(QString &&text) : m_data(std::move(text)) {}

    static Value fromString(QString text) { return Value(std::move(text)); }
    static Value fromDouble(double number);
    static Value fromInt32(qint32 number);
    static Value fromDateTime(const QDateTime &when);  // invalid QDateTime = empty date
    static Value fromPacket(DataPacket packet);
    static Value fromTable(std::shared_ptr<const PacketTable> table);  // a packet by column
    static Value fromDelta(DeltaPacket delta);
    static Value fromArray(QList<Value> items);
    static Value fromEncoded(QByteArray json);  // json must be one complete wire value

    Kind kind() const { return static_cast<Kind>(m_data.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool is(Kind k) const { return kind() == k; }

    // Text form: a string as is; numbers in C locale; a date as ISO text; null as "".
    QString toString() const;
    double toDouble() const;  // double or int32; 0 otherwise
    qint32 toInt32() const;
    QDateTime toDateTime() const;
    // A packet in either form; each form is made from the other once, when first asked.
    const DataPacket &toPacket() const;                  // an empty packet when not a packet
    std::shared_ptr<const PacketTable> toTable() const;  // null when not a packet
    const DeltaPacket &toDelta() const;
    const QList<Value> &toArray() const;
    const QByteArray &encoded() const;  // the JSON of an encoded value; empty otherwise

    friend bool operator==(const Value &a, const Value &b);

private:
    std::variant<std::monostate, QString, double, qint32, QDateTime,
                 std::shared_ptr<const PacketForms>, std::shared_ptr<const DeltaPacket>,
                 QList<Value>, QByteArray>
        m_data;
};

using ValueList = QList<Value>;

}  // namespace frame
