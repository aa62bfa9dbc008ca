/*
 * Keeps a long list as one encoded JSON text and serves runs of its rows as views into that text,
 * without encoding again. KeyedListCache reads the change counter first and rebuilds the list only
 * when the kept one has another version. A caller finds its start with rowAfter and joins head,
 * rows and tail; the views are valid only while the KeyedList lives.
 */
#include "server/lists/KeyedListCache.h"

#include "server/database/Connection.h"
#include "server/database/DatabaseError.h"

#include <algorithm>

namespace server {

namespace {

// Read after the counter: within one transaction the list is then never older than the
// counter it is labelled with.
std::shared_ptr<const KeyedList> readList(sql::Connection &db, const KeyedListDef &def,
                                          const QString &version)
{
    sql::Rows rows = db.runStreamed(def.sql);
    const int keyColumn = rows.columnIndex(def.keyField);
    if (keyColumn < 0)
        throw sql::DatabaseError(sql::statementHead(def.sql.toUtf8()) +
                                 QStringLiteral(": sem a coluna ") + def.keyField);
    // The map's size before each insert is the row's index, which holds only while keys are
    // unique: a repeated key would not grow the map, and later indexes would fall behind.
    QHash<QString, qsizetype> rowOfKey;
    IndexedPacket packet = indexedPacket(rows, def.fields, [&](const sql::Rows &row) {
        rowOfKey.insert(row.text(keyColumn), rowOfKey.size());
    });
    return std::make_shared<const KeyedList>(version, std::move(packet), std::move(rowOfKey));
}

}  // namespace

KeyedList::KeyedList(QString version, IndexedPacket packet, QHash<QString, qsizetype> rowOfKey)
    : m_version(std::move(version)), m_packet(std::move(packet)), m_rowOfKey(std::move(rowOfKey))
{}

std::optional<qsizetype> KeyedList::rowAfter(const QString &key) const
{
    const auto found = m_rowOfKey.constFind(key);
    if (found == m_rowOfKey.cend())
        return std::nullopt;
    // For the last row this equals rowCount, for which rows gives an empty view; an unknown key
    // gives nullopt instead.
    return *found + 1;
}

QByteArrayView KeyedList::head() const
{
    return QByteArrayView(m_packet.json).first(m_packet.rowsBegin);
}

QByteArrayView KeyedList::rows(qsizetype from, qsizetype count) const
{
    const qsizetype rows = rowCount();
    from = std::clamp<qsizetype>(from, 0, rows);
    // Comparing with the rows left avoids overflow in from + count: with 10 rows, from 8 and count
    // 5, to becomes 10.
    const qsizetype to = count >= rows - from ? rows : from + std::max<qsizetype>(count, 0);
    if (from == to)
        return {};
    const qsizetype begin = m_packet.rowStarts[size_t(from)];
    // The byte before the next row's start is the separator and is left out, so the run ends
    // without one.
    const qsizetype end = to < rows ? m_packet.rowStarts[size_t(to)] - 1 : m_packet.rowsEnd;
    return QByteArrayView(m_packet.json).sliced(begin, end - begin);
}

QByteArrayView KeyedList::tail() const
{
    return QByteArrayView(m_packet.json).sliced(m_packet.rowsEnd);
}

std::shared_ptr<const KeyedList> KeyedListCache::current(sql::Connection &db,
                                                         const KeyedListDef &def)
{
    const QString version = storedCounter(db, def.versionSql);
    if (version.isEmpty())
        return nullptr;
    return m_list.current(version, [&] { return readList(db, def, version); });
}

}  // namespace server
