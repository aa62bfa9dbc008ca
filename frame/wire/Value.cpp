/*
 * Holds one wire value of any kind in a variant, built by the from functions and read by the to
 * functions. Asking for a kind the value does not hold gives a neutral result, not an error.
 * Packets sit behind a shared PacketForms and deltas behind a shared pointer, so copies of a Value
 * share them, along with whichever packet form was made later.
 */
#include "frame/wire/Value.h"

#include "frame/wire/IsoDate.h"
#include "frame/wire/NumberText.h"
#include "frame/wire/PacketTable.h"

#include <mutex>

namespace frame {

// A packet as rows, as columns, or both. Readers fill columns, servers build rows; the
// other form is made on first use and kept, safely for values shared between threads.
class PacketForms
{
public:
    explicit PacketForms(DataPacket packet)
        : m_rows(std::make_shared<const DataPacket>(std::move(packet)))
    {}
    // The table must not be null, as rows() reads through it.
    explicit PacketForms(TablePtr table) : m_table(std::move(table)) {}

    // A form is only ever made from the one given to the constructor, which is never replaced, so
    // the two flags need no common lock. The reference is valid while this object lives.
    const DataPacket &rows() const
    {
        // Entered even when the rows were given, and then does nothing. If the conversion throws,
        // the flag stays unset and the next call tries again.
        std::call_once(m_rowsMade, [this] {
            if (!m_rows)
                m_rows = std::make_shared<const DataPacket>(m_table->toPacket());
        });
        return *m_rows;
    }
    TablePtr table() const
    {
        std::call_once(m_tableMade, [this] {
            if (!m_table)
                m_table = PacketTable::fromPacket(*m_rows);
        });
        return m_table;
    }

private:
    mutable std::once_flag m_rowsMade, m_tableMade;
    mutable std::shared_ptr<const DataPacket> m_rows;
    mutable TablePtr m_table;
};

namespace {

// The accessors return references, so a value of another kind needs an object that outlives the
// call. This one and the three below are made on first use and shared.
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

// The type assigned picks the variant's alternative, so 5.0 from here and 5 from fromInt32() are
// different kinds and do not compare equal.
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
    // Any invalid date is stored as the same default one; the value is still a DateTime, not Null.
    v.m_data = when.isValid() ? when : QDateTime();
    return v;
}

Value Value::fromPacket(DataPacket packet)
{
    Value v;
    v.m_data = std::make_shared<const PacketForms>(std::move(packet));
    return v;
}

// Keeps the table itself, without copying cells; rows are made only if toPacket() or a comparison
// asks for them.
Value Value::fromTable(std::shared_ptr<const PacketTable> table)
{
    Value v;
    v.m_data = std::make_shared<const PacketForms>(std::move(table));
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

// The bytes are stored as given, neither parsed nor checked.
Value Value::fromEncoded(QByteArray json)
{
    Value v;
    v.m_data = std::move(json);
    return v;
}

// Numbers and dates are formatted, so an Int32 of 42 gives "42". Null, packets, deltas, arrays and
// encoded JSON give an empty string.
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

// Every qint32 fits a double exactly, so integers widen without loss. Texts are not parsed: "12"
// gives 0.0, which looks the same as a real zero.
double Value::toDouble() const
{
    if (kind() == Kind::Double)
        return std::get<double>(m_data);
    if (kind() == Kind::Int32)
        return std::get<qint32>(m_data);
    return 0.0;
}

// A Double is not narrowed, even when whole: 3.0 gives 0.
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

// The first call on a value made from a table builds all its rows. The reference points into the
// shared forms, so it needs some copy of this Value to stay alive.
const DataPacket &Value::toPacket() const
{
    if (kind() == Kind::Packet)
        return std::get<std::shared_ptr<const PacketForms>>(m_data)->rows();
    return emptyPacket();
}

// Null for any other kind, so callers must check before using it; a packet built from rows is
// turned into columns on the first call.
std::shared_ptr<const PacketTable> Value::toTable() const
{
    if (kind() == Kind::Packet)
        return std::get<std::shared_ptr<const PacketForms>>(m_data)->table();
    return nullptr;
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
            // Plain floating-point equality, so a NaN is not equal even to itself.
            return std::get<double>(a.m_data) == std::get<double>(b.m_data);
        case Value::Kind::Int32:
            return std::get<qint32>(a.m_data) == std::get<qint32>(b.m_data);
        case Value::Kind::DateTime:
            return std::get<QDateTime>(a.m_data) == std::get<QDateTime>(b.m_data);
        case Value::Kind::Packet:
            // Compared as rows, so a packet from rows and one from a table can be equal; a table's
            // rows are built for this and kept.
            return a.toPacket() == b.toPacket();
        case Value::Kind::Delta:
            return a.toDelta() == b.toDelta();
        case Value::Kind::Array:
            return a.toArray() == b.toArray();
        case Value::Kind::Encoded:
            // Compared byte by byte: {"a":1} and {"a": 1} are different.
            return a.encoded() == b.encoded();
    }
    return false;
}

}  // namespace frame
