/*
 * Reads a change counter as text; a missing row or a NULL gives an empty string.
 */
#include "server/lists/VersionedCache.h"

#include "server/database/Connection.h"

namespace server {

QString storedCounter(sql::Connection &db, const QString &sql)
{
    sql::Rows q = db.run(sql);
    return q.next() && !q.isNull(0) ? QString::number(q.integer(0)) : QString();
}

}  // namespace server
