#include "server/lists/ListCache.h"

#include "db/ListVersion.h"
#include "frame/wire/Json.h"
#include "server/database/Sql.h"
#include "server/methods/MethodsPacket.h"
#include "server/rpc/MethodContext.h"

#include <QSqlQuery>

namespace server {

namespace {

// The counter as text; empty when its row is missing.
QString storedVersion(MethodContext &ctx)
{
    QSqlQuery q = exec(ctx.db, db::listVersionQuery(), {});
    return q.next() ? q.value(0).toString() : QString();
}

// Read after the counter: within one transaction the lists are then never older than the
// counter they are labelled with.
std::shared_ptr<const ListSnapshot> readLists(MethodContext &ctx, const QString &version)
{
    auto snapshot = std::make_shared<ListSnapshot>();
    snapshot->version = version;
    for (const ConstantListDef &def : constantLists()) {
        const frame::Value packet = packetOf(ctx, def.sql, {}, def.fields);
        snapshot->lists.append(frame::Value::fromEncoded(frame::toJson(packet)));
    }
    return snapshot;
}

}  // namespace

std::shared_ptr<const ListSnapshot> ListCache::cached() const
{
    const std::shared_lock lock(m_lock);
    return m_snapshot;
}

std::shared_ptr<const ListSnapshot> ListCache::current(MethodContext &ctx)
{
    const QString version = storedVersion(ctx);
    if (version.isEmpty())
        return readLists(ctx, version);
    const auto isCurrent = [&](const std::shared_ptr<const ListSnapshot> &s) {
        return s && s->version == version;
    };
    if (auto snapshot = cached(); isCurrent(snapshot))
        return snapshot;
    const std::lock_guard building(m_building);
    if (auto snapshot = cached(); isCurrent(snapshot))
        return snapshot;  // another worker read them meanwhile
    auto snapshot = readLists(ctx, version);
    const std::unique_lock lock(m_lock);
    m_snapshot = snapshot;
    return snapshot;
}

}  // namespace server
