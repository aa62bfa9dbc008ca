#include "server/lists/ListCache.h"

#include "db/ListVersion.h"
#include "server/database/Connection.h"
#include "server/database/StreamedPacket.h"

namespace server {

namespace {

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

std::shared_ptr<const ListSnapshot> ListCache::current(sql::Connection &db)
{
    const QString version = storedCounter(db, db::listVersionQuery());
    if (version.isEmpty())
        return readLists(db, version);
    return m_snapshot.current(version, [&] { return readLists(db, version); });
}

}  // namespace server
