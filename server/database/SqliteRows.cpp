/*
 * Runs one prepared SQLite statement and reads its cells in place. Construction binds the
 * parameters and takes the first step, so an SQL failure throws there and a write has already
 * happened. next() hands out that waiting row first and steps only from the second call on. The
 * cell readers look at the row the statement stands on and share a per-column type cache, which
 * step() clears, so what they return must be used before the next step.
 */
#include "server/database/SqliteRows.h"

#include "server/database/DatabaseError.h"

#include <QLocale>
#include <QString>

#include <algorithm>

#include <sqlite3.h>

namespace sql {

SqliteRows::SqliteRows(sqlite3 *db, sqlite3_stmt *stmt, bool *inUse, QByteArray sql, Params params)
    : m_db(db), m_stmt(stmt), m_inUse(inUse), m_sql(std::move(sql)), m_params(std::move(params))
{
    bind();
    // Sized before the first step, because step() zeroes one entry per result column.
    m_types.resize(sqlite3_column_count(m_stmt));
    m_rowWaiting = step();
    // Read at once, since a later write on the same connection replaces the count. A statement
    // whose first step gives a row keeps 0.
    if (!m_rowWaiting)
        m_changes = sqlite3_changes64(m_db);
}

SqliteRows::~SqliteRows()
{
    if (!m_inUse) {
        sqlite3_finalize(m_stmt);
        return;
    }
    // The reset ends the run before the bindings are cleared. Both must happen while m_params is
    // still alive, as the text bindings point into it.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    *m_inUse = false;
}

void SqliteRows::bind()
{
    for (int i = 0; i < m_params.size(); ++i) {
        const Param &p = m_params.at(i);
        int rc = SQLITE_OK;
        switch (p.kind()) {
            case Param::Kind::Null:
                rc = sqlite3_bind_null(m_stmt, i + 1);
                break;
            case Param::Kind::Text:
                // SQLITE_STATIC makes SQLite keep the pointer itself, so m_params must stay
                // unchanged until the bindings are cleared. Parameter numbers start at 1, hence i
                // + 1.
                rc = sqlite3_bind_text64(m_stmt, i + 1, p.text().constData(),
                                         sqlite3_uint64(p.text().size()), SQLITE_STATIC,
                                         SQLITE_UTF8);
                break;
            case Param::Kind::Double:
                rc = sqlite3_bind_double(m_stmt, i + 1, p.number());
                break;
            case Param::Kind::Integer:
                rc = sqlite3_bind_int64(m_stmt, i + 1, p.integer());
                break;
        }
        if (rc != SQLITE_OK) {
            throw DatabaseError::ofStatement(m_sql, QString::number(rc),
                                             QString::fromUtf8(sqlite3_errmsg(m_db)));
        }
    }
}

bool SqliteRows::step()
{
    std::fill(m_types.begin(), m_types.end(), 0);
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw DatabaseError::ofStatement(m_sql, QString::number(sqlite3_extended_errcode(m_db)),
                                     QString::fromUtf8(sqlite3_errmsg(m_db)));
}

bool SqliteRows::next()
{
    if (m_rowWaiting) {
        m_rowWaiting = false;
        return true;
    }
    // Stepping a finished statement would start it again and repeat an INSERT, so only one still
    // in progress is stepped.
    if (sqlite3_stmt_busy(m_stmt) == 0)
        return false;  // done, or a write
    return step();
}

int SqliteRows::typeOf(int column) const
{
    int &type = m_types[column];
    // Asked before any conversion, because SQLite leaves the type undefined once a cell has been
    // converted.
    if (type == 0)
        type = sqlite3_column_type(m_stmt, column);  // SQLITE_INTEGER (1) ... SQLITE_NULL (5)
    return type;
}

int SqliteRows::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QByteArrayView SqliteRows::columnName(int column) const
{
    return QByteArrayView(sqlite3_column_name(m_stmt, column));
}

bool SqliteRows::isNull(int column) const
{
    return typeOf(column) == SQLITE_NULL;
}

QByteArrayView SqliteRows::utf8(int column) const
{
    switch (typeOf(column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            // As the value would read as a number turned into text, not SQLite's "18.0".
            if (m_numberText.size() <= column)
                m_numberText.resize(column + 1);
            QByteArray &text = m_numberText[column];
            if (typeOf(column) == SQLITE_INTEGER)
                text = QByteArray::number(sqlite3_column_int64(m_stmt, column));
            else
                text = QString::number(sqlite3_column_double(m_stmt, column), 'g',
                                       QLocale::FloatingPointShortest)
                           .toUtf8();
            return text;
        }
        default: {
            // The text call comes first: it may convert the cell to UTF-8, and the byte count must
            // be that of the converted form.
            const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
            return QByteArrayView(bytes, sqlite3_column_bytes(m_stmt, column));
        }
    }
}

double SqliteRows::number(int column) const
{
    switch (typeOf(column)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return sqlite3_column_double(m_stmt, column);
        case SQLITE_NULL:
            return 0.0;
        default:
            // A text such as "12abc" gives 0 here, where SQLite's own conversion would give 12.
            return utf8(column).toByteArray().toDouble();  // the whole text or nothing
    }
}

qint64 SqliteRows::integer(int column) const
{
    // Uses SQLite's conversion whatever the type: NULL gives 0 and the text "12abc" gives 12,
    // unlike number().
    return sqlite3_column_int64(m_stmt, column);
}

}  // namespace sql
