#include "server/methods/MethodsPacket.h"

#include "server/database/StreamedPacket.h"
#include "server/rpc/MethodContext.h"

namespace server {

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
