#pragma once

#include "frame/wire/Packet.h"
#include "server/database/StreamedPacket.h"
#include "server/lists/VersionedCache.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace sql {
class Connection;
}

namespace server {

// A long list kept whole in memory, ready to send, and the change counter that says when
// it is old. The counter must be moved by every writer of what the list reads, in the
// writer's transaction (db/RuleListVersion.h is the rule list's).
struct KeyedListDef
{
    QString versionSql;  // reads the counter: one row, one integer
    QString sql;         // the whole list, in the order it is answered
    QList<frame::FieldDef> fields;
    QString keyField;  // unique per row: a run of rows can start after one
};

// The list of one moment. Immutable once built, so the workers share it without a lock.
class KeyedList final
{
public:
    KeyedList(QString version, IndexedPacket packet, QHash<QString, qsizetype> rowOfKey);

    const QString &version() const { return m_version; }
    qsizetype rowCount() const { return qsizetype(m_packet.rowStarts.size()); }
    // The row just after the one with this key; empty when no row has it.
    std::optional<qsizetype> rowAfter(const QString &key) const;

    // The packet of rows from..from + count - 1 (cut at the end) is head, rows, tail.
    QByteArrayView head() const;
    QByteArrayView rows(qsizetype from, qsizetype count) const;
    QByteArrayView tail() const;

private:
    QString m_version;
    IndexedPacket m_packet;
    QHash<QString, qsizetype> m_rowOfKey;
};

// One list of one server's database, shared by its worker threads. Each use reads the
// counter inside the request's transaction and reads the list again when it moved, so a
// request never gets a list older than what its own transaction sees.
class KeyedListCache final
{
public:
    // Empty when the database has no counter: the caller reads the list itself.
    std::shared_ptr<const KeyedList> current(sql::Connection &db, const KeyedListDef &def);

private:
    VersionedCache<KeyedList> m_list;
};

}  // namespace server
