#include "server/methods/MethodsPacket.h"

#include "server/methods/StreamedPacket.h"
#include "server/rpc/MethodContext.h"

namespace server {

frame::FieldDef textField(const char *name, int size)
{
    return frame::FieldDef{QLatin1String(name), frame::FieldType::String, size};
}

frame::FieldDef dateField(const char *name)
{
    return frame::FieldDef{QLatin1String(name), frame::FieldType::DateTime, 0};
}

frame::FieldDef numberField(const char *name)
{
    return frame::FieldDef{QLatin1String(name), frame::FieldType::Double, 0};
}

frame::Value packetOf(MethodContext &ctx, const QString &sql, const sql::Params &params,
                      const QList<frame::FieldDef> &fields)
{
    sql::Rows rows = ctx.db.run(sql, params);
    return streamedPacket(rows, fields);
}

bool isAll(const QString &argument)
{
    return argument == QStringLiteral("T");
}

}  // namespace server
