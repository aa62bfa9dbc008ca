#include "server/lists/ListCache.h"

#include "db/ListVersion.h"
#include "server/database/Connection.h"
#include "server/database/StreamedPacket.h"

namespace server {

namespace {

// The counter as text; empty when its row is missing.
QString storedVersion(sql::Connection &db)
{
    sql::Rows q = db.run(db::listVersionQuery());
    return q.next() && !q.isNull(0) ? QString::number(q.integer(0)) : QString();
}

// Read after the counter: within one transaction the lists are then never older than the
// counter they are labelled with.
std::shared_ptr<const ListSnapshot> readLists(sql::Connection &db, const QString &version)
{
    auto snapshot = std::make_shared<ListSnapshot>();
    snapshot->version = version;
    for (const ConstantListDef &def : constantLists()) {
        sql::Rows rows = db.run(def.sql);
        snapshot->lists.append(streamedPacket(rows, def.fields));
    }
    return snapshot;
}

}  // namespace

std::shared_ptr<const ListSnapshot> ListCache::cached() const
{
    const std::shared_lock lock(m_lock);
    return m_snapshot;
}

std::shared_ptr<const ListSnapshot> ListCache::current(sql::Connection &db)
{
    const QString version = storedVersion(db);
    if (version.isEmpty())
        return readLists(db, version);
    const auto isCurrent = [&](const std::shared_ptr<const ListSnapshot> &s) {
        return s && s->version == version;
    };
    if (auto snapshot = cached(); isCurrent(snapshot))
        return snapshot;
    const std::lock_guard building(m_building);
    if (auto snapshot = cached(); isCurrent(snapshot))
        return snapshot;  // another worker read them meanwhile
    auto snapshot = readLists(db, version);
    const std::unique_lock lock(m_lock);
    m_snapshot = snapshot;
    return snapshot;
}

}  // namespace server
