/*
 * Turns a query, or a run of rows from a kept list, into a method's JSON result. The two
 * whole-result functions choose their path by ctx.stream: when it is null the packet is returned,
 * otherwise its bytes go to the stream and the returned value is empty. packetOf never looks at
 * the stream.
 */
#include "server/methods/MethodsPacket.h"

#include "server/database/StreamedPacket.h"
#include "server/lists/KeyedListCache.h"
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

frame::Value keptRowsResult(MethodContext &ctx, const KeyedList &list, qsizetype from,
                            qsizetype count)
{
    const QByteArrayView rows = list.rows(from, count);
    if (!ctx.stream) {
        QByteArray json;
        json.reserve(list.head().size() + rows.size() + list.tail().size());
        json.append(list.head()).append(rows).append(list.tail());
        // Head, rows and tail are already encoded, so the joined bytes are taken as they stand.
        return frame::Value::fromEncoded(std::move(json));
    }
    // In pieces of what the stream holds back: a long list is never copied whole per call.
    ctx.stream->expectResultLength(list.head().size() + rows.size() + list.tail().size());
    ctx.stream->write(list.head());
    // The last piece takes what is left: 10 bytes with a hold of 4 would go as 4, 4 and 2.
    for (qsizetype at = 0; at < rows.size(); at += ResultStream::kHoldBytes)
        ctx.stream->write(rows.sliced(at, std::min(ResultStream::kHoldBytes, rows.size() - at)));
    ctx.stream->write(list.tail());
    return frame::Value();
}

bool isAll(const QString &argument)
{
    // The match is exact, so "t" or an empty argument counts as a code.
    return argument == QStringLiteral("T");
}

}  // namespace server
