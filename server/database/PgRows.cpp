/*
 * Reads the cells of a result straight from libpq's memory. The views returned point into that
 * result and die with this object. Numbers are parsed in place, and a slower conversion takes over
 * when the text isn't wholly consumed.
 */
#include "server/database/PgRows.h"

#include <QByteArray>

#include <charconv>

namespace sql {

QByteArrayView PgRows::columnName(int column) const
{
    return QByteArrayView(PQfname(m_result, column));
}

QByteArrayView PgRows::utf8(int column) const
{
    return QByteArrayView(PQgetvalue(m_result, m_row, column),
                          PQgetlength(m_result, m_row, column));
}

double PgRows::number(int column) const
{
    const QByteArrayView text = utf8(column);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size())
        return value;
    return text.toByteArray().toDouble();  // "Infinity", or a text column: 0 when not a number
}

qint64 PgRows::integer(int column) const
{
    const QByteArrayView text = utf8(column);
    qint64 value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size())
        return value;
    // "12.75" stops the integer parse at the point, goes through number() and is cut to 12. NULL
    // reads as an empty text and gives 0.
    return qint64(number(column));
}

qint64 PgRows::rowsAffected() const
{
    // libpq gives an empty text for commands that count no rows, which converts to 0.
    return QByteArray(PQcmdTuples(m_result)).toLongLong();
}

}  // namespace sql
