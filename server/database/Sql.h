#pragma once

#include "frame/wire/Packet.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace server {

// Prepared queries that throw DatabaseError instead of returning false. The log detail is
// the first line of the driver's text and the statement's first words: PostgreSQL puts the
// offending values on its DETAIL line, which never leaves this layer.
QSqlQuery prepare(const QSqlDatabase &db, const QString &sql);
void exec(QSqlQuery &query);
QSqlQuery exec(const QSqlDatabase &db, const QString &sql, const QVariantList &binds);

// Cells between the database and the packets. A stored value (text, number, ISO text or a
// timestamp, as the driver returns it) becomes a packet cell of the field's type; a packet
// cell becomes the value to bind (a null cell binds NULL of the column's type).
// Dates are bound as ISO text of the civil time ("2026-01-31T00:00:00.000"): both products
// then store exactly the time the client sent, whatever the session's time zone.
QVariant cellFromSql(const QVariant &stored, frame::FieldType type);
QVariant sqlFromCell(const QVariant &cell, frame::FieldType type);
QString civilText(const QDateTime &when);

// The whole result of an executed SELECT as a packet, one field per declared field, read by
// column name (case-insensitive). A declared field the query lacks is a programming error
// and throws DatabaseError.
frame::DataPacket packetFromQuery(QSqlQuery &query, const QList<frame::FieldDef> &fields);

}  // namespace server
