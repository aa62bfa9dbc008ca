#include "server/delta/DeltaResolver.h"

#include "server/database/Sql.h"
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
    Applier(MethodContext &ctx, const TableSpec &table, const frame::DeltaPacket &delta)
        : m_ctx(ctx), m_table(table), m_layout(ctx.method, table, delta)
    {
        checkSpec();
    }

    QString apply(const frame::DeltaPacket &delta)
    {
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
        return returned;
    }

private:
    void checkSpec() const
    {
        for (const QString &key : m_table.keyFields) {
            const ColumnSpec *c = m_table.column(key);
            if (!c || c->column.isEmpty())
                throw std::logic_error("a key field is not a stored column");
        }
    }

    QString insert(frame::Row row)
    {
        assignKeys(row);
        QStringList columns;
        QVariantList binds;
        for (qsizetype i = 0; i < m_layout.size(); ++i) {
            if (m_layout.stored(i)) {
                columns.append(m_layout.column(i).column);
                binds.append(sqlFromCell(row.at(i), m_layout.column(i).type));
            }
        }
        for (const GeneratedKey &g : m_table.generated) {
            if (m_layout.indexOf(g.field) < 0) {
                const ColumnSpec *c = m_table.column(g.field);
                columns.append(c->column);
                binds.append(sqlFromCell(m_generated.value(g.field.toUpper()), c->type));
            }
        }
        const QString sql = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(
            m_table.table, columns.join(u", "_s),
            QStringList(columns.size(), u"?"_s).join(u", "_s));
        exec(m_ctx.db, sql, binds);
        writeAudit(m_ctx, m_table.table, keyJson(row), 'I', {}, m_layout.storedJson(row));
        return returnedKey(row);
    }

    // Server-owned keys of an inserted row; a generator sees the values assigned before it.
    void assignKeys(frame::Row &row)
    {
        m_generated = m_layout.values(row);
        for (const GeneratedKey &g : m_table.generated) {
            const QString name = g.field.toUpper();
            const QVariant sent = m_generated.value(name);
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
        lockUnchanged(oldRow);
        QStringList sets;
        QVariantList binds;
        for (qsizetype i = 0; i < m_layout.size(); ++i) {
            if (m_layout.stored(i)) {
                sets.append(m_layout.column(i).column + u" = ?"_s);
                binds.append(sqlFromCell(newRow.at(i), m_layout.column(i).type));
            }
        }
        const QString sql =
            u"UPDATE %1 SET %2 WHERE %3"_s.arg(m_table.table, sets.join(u", "_s), where(oldRow));
        QSqlQuery query = exec(m_ctx.db, sql, binds + keyBinds(oldRow));
        if (query.numRowsAffected() != 1)
            throw ConflictError();
        writeAudit(m_ctx, m_table.table, keyJson(newRow), 'U', m_layout.storedJson(oldRow),
                   m_layout.storedJson(newRow));
        return returnedKey(newRow);
    }

    void remove(const frame::Row &oldRow)
    {
        lockUnchanged(oldRow);
        const QString sql = u"DELETE FROM %1 WHERE %2"_s.arg(m_table.table, where(oldRow));
        QSqlQuery query = exec(m_ctx.db, sql, keyBinds(oldRow));
        if (query.numRowsAffected() != 1)
            throw ConflictError();
        writeAudit(m_ctx, m_table.table, keyJson(oldRow), 'D', m_layout.storedJson(oldRow), {});
    }

    // The stored row must still hold what the client loaded; PostgreSQL also locks it
    // until the request ends, so nobody changes it between this check and the write.
    void lockUnchanged(const frame::Row &oldRow)
    {
        QStringList columns;
        QList<qsizetype> fields;
        for (qsizetype i = 0; i < m_layout.size(); ++i) {
            if (m_layout.stored(i)) {
                columns.append(m_layout.column(i).column);
                fields.append(i);
            }
        }
        QString sql = u"SELECT %1 FROM %2 WHERE %3"_s.arg(columns.join(u", "_s), m_table.table,
                                                          where(oldRow));
        if (m_ctx.db.driverName() == u"QPSQL"_s)
            sql += u" FOR UPDATE"_s;
        QSqlQuery query = exec(m_ctx.db, sql, keyBinds(oldRow));
        if (!query.next())
            throw ConflictError();
        for (qsizetype c = 0; c < fields.size(); ++c) {
            const ColumnSpec &column = m_layout.column(fields.at(c));
            const QVariant stored = cellFromSql(query.value(int(c)), column.type);
            if (!sameCell(stored, oldRow.at(fields.at(c)), column.type))
                throw ConflictError();
        }
        if (query.next())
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

    QVariantList keyBinds(const frame::Row &row) const
    {
        QVariantList binds;
        for (const QString &key : m_table.keyFields) {
            const QVariant &cell = row.at(m_layout.indexOf(key));
            if (!cell.isNull())
                binds.append(sqlFromCell(cell, m_table.column(key)->type));
        }
        return binds;
    }

    QJsonObject keyJson(const frame::Row &row) const
    {
        QJsonObject key;
        for (const QString &field : m_table.keyFields) {
            const qsizetype i = m_layout.indexOf(field);
            key.insert(m_layout.column(i).field, jsonCell(row.at(i), m_layout.column(i).type));
        }
        return key;
    }

    QString returnedKey(const frame::Row &row) const
    {
        if (m_table.returnedKey.isEmpty())
            return {};
        if (const qsizetype i = m_layout.indexOf(m_table.returnedKey); i >= 0)
            return cellText(row.at(i), m_layout.column(i).type);
        const ColumnSpec *c = m_table.column(m_table.returnedKey);
        return c ? cellText(m_generated.value(c->field.toUpper()), c->type) : QString();
    }

    MethodContext &m_ctx;
    const TableSpec &m_table;
    DeltaLayout m_layout;
    RowValues m_generated;  // the last inserted row by field, with its assigned keys
};

}  // namespace

QString applyDelta(MethodContext &ctx, const TableSpec &table, const frame::DeltaPacket &delta)
{
    Applier applier(ctx, table, delta);
    return applier.apply(delta);
}

}  // namespace server
