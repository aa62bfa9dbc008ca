#pragma once

#include "frame/wire/Packet.h"
#include "frame/wire/Value.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace server {

struct MethodContext;

// Field declarations of the packets the methods answer with.
frame::FieldDef textField(const char *name, int size);
frame::FieldDef dateField(const char *name);
frame::FieldDef numberField(const char *name);

// Runs a SELECT with bound values and answers its rows as a data packet of the declared
// fields; texts longer than their field's size are cut, as the client record set would.
frame::Value packetOf(MethodContext &ctx, const QString &sql, const QVariantList &binds,
                      const QList<frame::FieldDef> &fields);

// "T" in an argument position means every row.
bool isAll(const QString &argument);

}  // namespace server
