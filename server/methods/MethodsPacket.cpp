#include "server/methods/MethodsPacket.h"

#include "server/database/StreamedPacket.h"
#include "server/rpc/MethodContext.h"
#include "server/rpc/ResultStream.h"

namespace server {

frame::Value packetOf(MethodContext &ctx, const QString &sql, const sql::Params &params,
                      const QList<frame::FieldDef> &fields)
{
    sql::Rows rows = ctx.db.run(sql, params);
    return streamedPacket(rows, fields);
}

frame::Value resultPacketOf(MethodContext &ctx, const QString &sql, const sql::Params &params,
                            const QList<frame::FieldDef> &fields)
{
    if (!ctx.stream)
        return packetOf(ctx, sql, params, fields);
    sql::Rows rows = ctx.db.runStreamed(sql, params);
    streamPacket(rows, fields, ResultStream::kHoldBytes,
                 [stream = ctx.stream](QByteArrayView piece) { stream->write(piece); });
    return frame::Value();
}

bool isAll(const QString &argument)
{
    return argument == QStringLiteral("T");
}

}  // namespace server
