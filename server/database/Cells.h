#pragma once

#include "frame/wire/Packet.h"
#include "server/database/Param.h"

#include <QVariant>

namespace sql {
class Rows;
}

namespace server {

// Packet cells to and from the database. A null cell binds NULL; a date binds as the civil
// text of its fields ("2026-01-31T00:00:00.000"), so both products store exactly the time
// the client sent, whatever a session's time zone.
sql::Param paramOf(const QVariant &cell, frame::FieldType type);

// A stored value as a packet cell of the field's type; a date that does not read as one is
// null.
QVariant cellOf(const sql::Rows &rows, int column, frame::FieldType type);

// Whether the stored value is the cell: NULL only equals a null cell, doubles are compared
// to the last bit, dates by their civil text.
bool storedEquals(const sql::Rows &rows, int column, const QVariant &cell, frame::FieldType type);

}  // namespace server
