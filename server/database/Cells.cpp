#include "server/database/Cells.h"

#include "server/database/CivilDate.h"
#include "server/database/Rows.h"

namespace server {

sql::Param paramOf(const QVariant &cell, frame::FieldType type)
{
    if (cell.isNull())
        return {};
    switch (type) {
        case frame::FieldType::String:
            return sql::Param(cell.toString());
        case frame::FieldType::Double:
            return sql::Param(cell.toDouble());
        case frame::FieldType::DateTime:
            return sql::Param::date(cell.toDateTime());
    }
    return {};
}

QVariant cellOf(const sql::Rows &rows, int column, frame::FieldType type)
{
    if (rows.isNull(column))
        return {};
    switch (type) {
        case frame::FieldType::String:
            return rows.text(column);
        case frame::FieldType::Double:
            return rows.number(column);
        case frame::FieldType::DateTime:
            if (const std::optional<sql::CivilDate> date = rows.date(column))
                return date->toDateTime();
            return {};
    }
    return {};
}

bool storedEquals(const sql::Rows &rows, int column, const QVariant &cell, frame::FieldType type)
{
    if (type == frame::FieldType::DateTime) {
        const std::optional<sql::CivilDate> stored = rows.date(column);
        const std::optional<sql::CivilDate> sent =
            cell.isNull() ? std::nullopt : sql::CivilDate::of(cell.toDateTime());
        return stored == sent;
    }
    if (rows.isNull(column) || cell.isNull())
        return rows.isNull(column) && cell.isNull();
    if (type == frame::FieldType::Double)
        return rows.number(column) == cell.toDouble();  // exactly as stored: no tolerance
    return rows.text(column) == cell.toString();
}

}  // namespace server
