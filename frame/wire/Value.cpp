#include "frame/wire/Value.h"

#include "frame/wire/IsoDate.h"
#include "frame/wire/NumberText.h"

namespace frame {

namespace {

const DataPacket &emptyPacket()
{
    static const DataPacket empty;
    return empty;
}

const DeltaPacket &emptyDelta()
{
    static const DeltaPacket empty;
    return empty;
}

const QList<Value> &emptyArray()
{
    static const QList<Value> empty;
    return empty;
}

const QByteArray &emptyJson()
{
    static const QByteArray empty;
    return empty;
}

}  // namespace

Value Value::fromDouble(double number)
{
    Value v;
    v.m_data = number;
    return v;
}

Value Value::fromInt32(qint32 number)
{
    Value v;
    v.m_data = number;
    return v;
}

Value Value::fromDateTime(const QDateTime &when)
{
    Value v;
    v.m_data = when.isValid() ? when : QDateTime();
    return v;
}

Value Value::fromPacket(DataPacket packet)
{
    Value v;
    v.m_data = std::make_shared<const DataPacket>(std::move(packet));
    return v;
}

Value Value::fromDelta(DeltaPacket delta)
{
    Value v;
    v.m_data = std::make_shared<const DeltaPacket>(std::move(delta));
    return v;
}

Value Value::fromArray(QList<Value> items)
{
    Value v;
    v.m_data = std::move(items);
    return v;
}

Value Value::fromEncoded(QByteArray json)
{
    Value v;
    v.m_data = std::move(json);
    return v;
}

QString Value::toString() const
{
    switch (kind()) {
        case Kind::String:
            return std::get<QString>(m_data);
        case Kind::Double:
            return shortestNumberText(std::get<double>(m_data));
        case Kind::Int32:
            return QString::number(std::get<qint32>(m_data));
        case Kind::DateTime:
            return isoDateText(std::get<QDateTime>(m_data));
        default:
            return QString();
    }
}

double Value::toDouble() const
{
    if (kind() == Kind::Double)
        return std::get<double>(m_data);
    if (kind() == Kind::Int32)
        return std::get<qint32>(m_data);
    return 0.0;
}

qint32 Value::toInt32() const
{
    if (kind() == Kind::Int32)
        return std::get<qint32>(m_data);
    return 0;
}

QDateTime Value::toDateTime() const
{
    if (kind() == Kind::DateTime)
        return std::get<QDateTime>(m_data);
    return QDateTime();
}

const DataPacket &Value::toPacket() const
{
    if (kind() == Kind::Packet)
        return *std::get<std::shared_ptr<const DataPacket>>(m_data);
    return emptyPacket();
}

const DeltaPacket &Value::toDelta() const
{
    if (kind() == Kind::Delta)
        return *std::get<std::shared_ptr<const DeltaPacket>>(m_data);
    return emptyDelta();
}

const QList<Value> &Value::toArray() const
{
    if (kind() == Kind::Array)
        return std::get<QList<Value>>(m_data);
    return emptyArray();
}

const QByteArray &Value::encoded() const
{
    if (kind() == Kind::Encoded)
        return std::get<QByteArray>(m_data);
    return emptyJson();
}

bool operator==(const Value &a, const Value &b)
{
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
        case Value::Kind::Null:
            return true;
        case Value::Kind::String:
            return std::get<QString>(a.m_data) == std::get<QString>(b.m_data);
        case Value::Kind::Double:
            return std::get<double>(a.m_data) == std::get<double>(b.m_data);
        case Value::Kind::Int32:
            return std::get<qint32>(a.m_data) == std::get<qint32>(b.m_data);
        case Value::Kind::DateTime:
            return std::get<QDateTime>(a.m_data) == std::get<QDateTime>(b.m_data);
        case Value::Kind::Packet:
            return a.toPacket() == b.toPacket();
        case Value::Kind::Delta:
            return a.toDelta() == b.toDelta();
        case Value::Kind::Array:
            return a.toArray() == b.toArray();
        case Value::Kind::Encoded:
            return a.encoded() == b.encoded();
    }
    return false;
}

}  // namespace frame
