#pragma once

#include "frame/wire/Value.h"
#include "server/lists/ConstantLists.h"
#include "server/lists/VersionedCache.h"

#include <QString>

#include <memory>

namespace sql {
class Connection;
}

namespace server {

// The constant lists of one moment, each as the encoded value ({"$packet": ...}) that is
// sent. Immutable once built, so the workers share it without a lock.
struct ListSnapshot
{
    // The change counter the lists were read at. Empty when the database has no counter:
    // such lists are read afresh on every call and never called current.
    QString version;
    QList<frame::Value> lists;  // one per constantLists() entry, in its order

    const frame::Value &list(ConstantList id) const { return lists.at(qsizetype(id)); }
};

// The constant lists of one server's database, shared by its worker threads. Every use
// reads the change counter inside the request's transaction and rebuilds the lists when it
// moved, so a request never gets lists older than what its own transaction sees, and
// several servers on one database each follow every writer's changes.
class ListCache final
{
public:
    std::shared_ptr<const ListSnapshot> current(sql::Connection &db);

private:
    VersionedCache<ListSnapshot> m_snapshot;
};

}  // namespace server
