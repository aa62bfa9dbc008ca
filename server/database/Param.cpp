#include "server/database/Param.h"

#include "server/database/CivilDate.h"

#include <charconv>

namespace sql {

Param Param::utf8(QByteArray text)
{
    Param p;
    p.m_kind = Kind::Text;
    p.m_text = std::move(text);
    return p;
}

Param Param::date(const QDateTime &when)
{
    const std::optional<CivilDate> civil = CivilDate::of(when);
    return civil ? utf8(civil->text().toByteArray()) : Param();
}

Param Param::fromVariant(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
        case QMetaType::QString:
            return Param(value.toString());
        case QMetaType::Double:
        case QMetaType::Float:
            return Param(value.toDouble());
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
            return Param(value.toLongLong());
        case QMetaType::QDateTime:
            return date(value.toDateTime());
        case QMetaType::QByteArray:
            return utf8(value.toByteArray());
        default:
            return Param(value.toString());
    }
}

QByteArray Param::asText() const
{
    char buffer[32];
    switch (m_kind) {
        case Kind::Null:
            return {};
        case Kind::Text:
            return m_text;
        case Kind::Double: {
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, m_number).ptr;
            return QByteArray(buffer, end - buffer);
        }
        case Kind::Integer:
            return QByteArray::number(m_integer);
    }
    return {};
}

}  // namespace sql
