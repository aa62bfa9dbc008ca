/*
 * Turns one delta into INSERT, UPDATE and DELETE statements with bound values, each with an audit
 * entry. The Applier's constructor matches the delta to the table, then apply walks the changes in
 * order. An update or delete first queues a read that compares the stored row with the old values,
 * then the write, which must touch exactly one row. Statements are deferred, so a ConflictError
 * can surface as late as the closing flush.
 */
#include "server/delta/DeltaResolver.h"

#include "server/database/Cells.h"
#include "server/delta/AuditLog.h"
#include "server/delta/DeltaLayout.h"
#include "server/errors/Errors.h"
#include "server/rpc/MethodContext.h"

#include <QStringList>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace server {

namespace {

// Applies the changes of one delta, in order; the request's transaction makes them one.
class Applier final
{
public:
    // The layout throws ParamsError when a key field is missing from the delta, so where, keyBinds
    // and keyRecord index rows by indexOf without testing for -1. The table is held by reference
    // and must outlive the Applier.
    Applier(MethodContext &ctx, const TableSpec &table, const frame::DeltaPacket &delta)
        : m_ctx(ctx), m_table(table), m_layout(ctx.method, table, delta), m_audit(ctx)
    {
        checkSpec();
    }

    // The statements of the changes are deferred: on PostgreSQL they travel in batches, and
    // their conflict checks run as the answers come back.
    QString apply(const frame::DeltaPacket &delta)
    {
        // Deletes leave this alone: inserting key 7 and then deleting key 3 returns 7.
        QString returned;
        for (const frame::DeltaChange &change : delta.changes) {
            switch (change.op) {
                case frame::ChangeOp::Insert:
                    returned = insert(change.newRow);
                    break;
                case frame::ChangeOp::Update:
                    returned = update(change.oldRow, change.newRow);
                    break;
                case frame::ChangeOp::Delete:
                    remove(change.oldRow);
                    break;
            }
        }
        // The audit entries collected in the loop are written together; the flush comes last so
        // that a pending conflict check throws before a key is returned.
        m_audit.write();
        m_ctx.db.flush();
        return returned;
    }

private:
    // A bad key field is a mistake in the TableSpec, not in the request, hence logic_error and not
    // a MethodError. After this check, where and keyBinds can dereference a key's column without a
    // null test.
    void checkSpec() const
    {
        for (const QString &key : m_table.keyFields) {
            const ColumnSpec *c = m_table.column(key);
            if (!c || c->column.isEmpty())
                throw std::logic_error("a key field is not a stored column");
        }
    }

    // Takes the row by value because assignKeys writes into it: the binds, audit entry and
    // returned key see the assigned keys while the delta stays as sent.
    QString insert(frame::Row row)
    {
        assignKeys(row);
        QStringList columns;
        sql::Params binds;
        for (qsizetype i = 0; i < m_layout.size(); ++i) {
            if (m_layout.stored(i)) {
                columns.append(m_layout.column(i).column);
                binds.append(paramOf(row.at(i), m_layout.column(i).type));
            }
        }
        // Assigned keys that the delta has no field for exist only in m_generated, so they are
        // appended here. With stored delta fields A and B and a generated K, the statement lists
        // A, B, K and three placeholders.
        for (const GeneratedKey &g : m_table.generated) {
            if (m_layout.indexOf(g.field) < 0) {
                const ColumnSpec *c = m_table.column(g.field);
                columns.append(c->column);
                binds.append(paramOf(m_generated.value(g.field.toUpper()), c->type));
            }
        }
        const QString sql = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(
            m_table.table, columns.join(u", "_s),
            QStringList(columns.size(), u"?"_s).join(u", "_s));
        m_ctx.db.defer(sql, binds);
        m_audit.add(m_table.table, keyRecord(row), 'I', {}, m_layout.storedRecord(row));
        return returnedKey(row);
    }

    // Server-owned keys of an inserted row; a generator sees the values assigned before it.
    void assignKeys(frame::Row &row)
    {
        // Starting again from this row's own values drops what the previous insert left behind.
        m_generated = m_layout.values(row);
        for (const GeneratedKey &g : m_table.generated) {
            const QString name = g.field.toUpper();
            const QVariant sent = m_generated.value(name);
            // With always false, a sent "15" is kept, while "" or null calls the generator; with
            // always true the sent value is replaced.
            if (!g.always && !sent.isNull() && !sent.toString().isEmpty())
                continue;
            const QVariant value = g.next(m_ctx, m_generated);
            m_generated.insert(name, value);
            if (const qsizetype i = m_layout.indexOf(g.field); i >= 0)
                row[i] = value;
        }
    }

    QString update(const frame::Row &oldRow, const frame::Row &newRow)
    {
        // Queued before the UPDATE, so that the comparison reads the row as it was before this
        // change.
        lockUnchanged(oldRow);
        QStringList sets;
        sql::Params binds;
        for (qsizetype i = 0; i < m_layout.size(); ++i) {
            if (m_layout.stored(i)) {
                sets.append(m_layout.column(i).column + u" = ?"_s);
                binds.append(paramOf(newRow.at(i), m_layout.column(i).type));
            }
        }
        // The WHERE uses the old key, so the key itself may change: from 5 to 7 binds 7 in SET and
        // 5 in WHERE. The binds follow the same order, SET values before key values.
        const QString sql =
            u"UPDATE %1 SET %2 WHERE %3"_s.arg(m_table.table, sets.join(u", "_s), where(oldRow));
        m_ctx.db.defer(sql, binds + keyBinds(oldRow), changedOneRow);
        m_audit.add(m_table.table, keyRecord(newRow), 'U', m_layout.storedRecord(oldRow),
                    m_layout.storedRecord(newRow));
        return returnedKey(newRow);
    }

    void remove(const frame::Row &oldRow)
    {
        lockUnchanged(oldRow);
        const QString sql = u"DELETE FROM %1 WHERE %2"_s.arg(m_table.table, where(oldRow));
        m_ctx.db.defer(sql, keyBinds(oldRow), changedOneRow);
        m_audit.add(m_table.table, keyRecord(oldRow), 'D', m_layout.storedRecord(oldRow), {});
    }

    static void changedOneRow(sql::Rows &result)
    {
        if (result.rowsAffected() != 1)
            throw ConflictError();
    }

    // The stored row must still hold what the client loaded; PostgreSQL also locks it
    // until the request ends, so nobody changes it between this check and the write.
    void lockUnchanged(const frame::Row &oldRow)
    {
        // The three lists grow together, so one index in holdsLoaded means the same column in the
        // result, the types and the loaded row.
        QStringList columns;
        QList<frame::FieldType> types;
        frame::Row loaded;
        for (qsizetype i = 0; i < m_layout.size(); ++i) {
            if (m_layout.stored(i)) {
                columns.append(m_layout.column(i).column);
                types.append(m_layout.column(i).type);
                loaded.append(oldRow.at(i));
            }
        }
        const QString sql = sql::lockingRead(
            m_ctx.db.product(), u"SELECT %1 FROM %2 WHERE %3"_s.arg(columns.join(u", "_s),
                                                                    m_table.table, where(oldRow)));
        // The callback holds copies of types and loaded because it can run after this method has
        // returned.
        m_ctx.db.defer(sql, keyBinds(oldRow),
                       [types, loaded](sql::Rows &stored) { holdsLoaded(stored, types, loaded); });
    }

    static void holdsLoaded(sql::Rows &stored, const QList<frame::FieldType> &types,
                            const frame::Row &loaded)
    {
        if (!stored.next())
            throw ConflictError();
        for (qsizetype c = 0; c < types.size(); ++c) {
            if (!storedEquals(stored, int(c), loaded.at(c), types.at(c)))
                throw ConflictError();
        }
        if (stored.next())
            throw ConflictError();  // the key does not single out one row
    }

    // A null key cell matches a NULL column: "= ?" would match nothing.
    QString where(const frame::Row &row) const
    {
        QStringList terms;
        for (const QString &key : m_table.keyFields) {
            const QString column = m_table.column(key)->column;
            terms.append(row.at(m_layout.indexOf(key)).isNull() ? column + u" IS NULL"_s
                                                                : column + u" = ?"_s);
        }
        return terms.join(u" AND "_s);
    }

    // Skips the same null cells as where, so binds and placeholders stay equal in number: keys A =
    // 5 and B null give "A = ? AND B IS NULL" with the single bind 5.
    sql::Params keyBinds(const frame::Row &row) const
    {
        sql::Params binds;
        for (const QString &key : m_table.keyFields) {
            const QVariant &cell = row.at(m_layout.indexOf(key));
            if (!cell.isNull())
                binds.append(paramOf(cell, m_table.column(key)->type));
        }
        return binds;
    }

    AuditRecord keyRecord(const frame::Row &row) const
    {
        AuditRecord key;
        for (const QString &field : m_table.keyFields) {
            const qsizetype i = m_layout.indexOf(field);
            key.add(m_layout.column(i).field, row.at(i), m_layout.column(i).type);
        }
        return key;
    }

    QString returnedKey(const frame::Row &row) const
    {
        if (m_table.returnedKey.isEmpty())
            return {};
        if (const qsizetype i = m_layout.indexOf(m_table.returnedKey); i >= 0)
            return cellText(row.at(i), m_layout.column(i).type);
        // For an insert, a key absent from the delta is found only among the values assignKeys
        // kept, under its upper-case name.
        const ColumnSpec *c = m_table.column(m_table.returnedKey);
        return c ? cellText(m_generated.value(c->field.toUpper()), c->type) : QString();
    }

    MethodContext &m_ctx;
    const TableSpec &m_table;
    DeltaLayout m_layout;
    RowValues m_generated;  // the last inserted row by field, with its assigned keys
    AuditBatch m_audit;
};

}  // namespace

QString applyDelta(MethodContext &ctx, const TableSpec &table, const frame::DeltaPacket &delta)
{
    Applier applier(ctx, table, delta);
    return applier.apply(delta);
}

}  // namespace server
