#pragma once

#include "server/database/Param.h"
#include "server/database/Rows.h"

#include <QByteArray>
#include <QList>
#include <QVarLengthArray>

struct sqlite3;
struct sqlite3_stmt;

namespace sql {

// The rows of one run of a prepared SQLite statement. The statement is bound and stepped
// once on construction (so a write is done when run() returns) and reset when this goes,
// ready for the next run; a statement that is not kept (owned) is finalised instead.
class SqliteRows final : public RowSource
{
public:
    SqliteRows(sqlite3 *db, sqlite3_stmt *stmt, bool *inUse, QByteArray sql, Params params);
    ~SqliteRows() override;

    bool next() override;
    int columnCount() const override;
    QByteArrayView columnName(int column) const override;
    bool isNull(int column) const override;
    QByteArrayView utf8(int column) const override;
    double number(int column) const override;
    qint64 integer(int column) const override;
    qint64 rowsAffected() const override { return m_changes; }

private:
    void bind();
    bool step();                   // true on a row; throws DatabaseError
    int typeOf(int column) const;  // asked once per cell: each call into SQLite costs

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt;
    bool *m_inUse;  // the cache's flag; null when this owns the statement
    QByteArray m_sql;
    Params m_params;  // bound without copying, so they live as long as the run
    bool m_rowWaiting = false;
    qint64 m_changes = 0;
    mutable QList<QByteArray> m_numberText;    // the text form of numeric cells, per column
    mutable QVarLengthArray<int, 32> m_types;  // of the current row; 0 when not asked yet
};

}  // namespace sql
