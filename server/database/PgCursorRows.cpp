#include "server/database/PgCursorRows.h"

#include "server/database/Connection.h"

using namespace Qt::StringLiterals;

namespace sql {

PgCursorRows::PgCursorRows(Connection &db) : m_db(db)
{
    fetch();
}

void PgCursorRows::fetch()
{
    static const QString statement = u"FETCH %1 FROM %2"_s.arg(kBatch).arg(QLatin1String(kCursor));
    m_batch.emplace(m_db.run(statement));
    m_rowsInBatch = 0;
}

bool PgCursorRows::next()
{
    if (m_batch->next()) {
        ++m_rowsInBatch;
        return true;
    }
    // A short batch was the last: no round trip to learn that the cursor is done. A spent
    // batch stays spent, so a further call answers the same.
    if (m_rowsInBatch < kBatch)
        return false;
    fetch();
    return next();
}

}  // namespace sql
