/*
 * Finds columns by name and converts cells to owned values on top of a driver's RowSource.
 */
#include "server/database/Rows.h"

namespace sql {

Rows::Rows(std::unique_ptr<RowSource> source, QByteArray sql)
    : m_source(std::move(source)), m_sql(std::move(sql))
{}

// A moved-from Rows has no source left: it may only be destroyed or assigned to.
Rows::Rows(Rows &&) noexcept = default;
Rows &Rows::operator=(Rows &&) noexcept = default;
Rows::~Rows() = default;

int Rows::columnIndex(QAnyStringView name, int likely) const
{
    const int count = columnCount();
    const int start = likely >= 0 && likely < count ? likely : 0;
    for (int n = 0; n < count; ++n) {
        // Wraps around so that every column is tried once: with 4 columns and likely 2, the order
        // is 2, 3, 0, 1. With no columns the loop never runs, so there is no modulo by zero.
        const int i = (start + n) % count;
        const QByteArrayView column = columnName(i);
        const QUtf8StringView utf8Name(column.data(), column.size());
        if (QAnyStringView::compare(utf8Name, name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString Rows::text(int column) const
{
    if (isNull(column))
        return QString();
    const QByteArrayView bytes = utf8(column);
    // Copies the bytes, so the text outlives the next next(), unlike the view from utf8().
    return QString::fromUtf8(bytes.data(), bytes.size());
}

std::optional<CivilDate> Rows::date(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return CivilDate::parse(utf8(column));
}

}  // namespace sql
