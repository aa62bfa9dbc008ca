#include "server/methods/MethodsPacket.h"

#include "server/database/Sql.h"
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

frame::Value packetOf(MethodContext &ctx, const QString &sql, const QVariantList &binds,
                      const QList<frame::FieldDef> &fields)
{
    QSqlQuery query = exec(ctx.db, sql, binds);
    frame::DataPacket packet = packetFromQuery(query, fields);
    for (frame::Row &row : packet.rows) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const frame::FieldDef &f = fields.at(i);
            if (f.type == frame::FieldType::String && f.size > 0 && !row[i].isNull() &&
                row[i].toString().size() > f.size) {
                row[i] = row[i].toString().left(f.size);
            }
        }
    }
    return frame::Value::fromPacket(std::move(packet));
}

bool isAll(const QString &argument)
{
    return argument == QStringLiteral("T");
}

}  // namespace server
