#pragma once

#include "server/delta/DeltaResolver.h"

#include <QJsonObject>
#include <QJsonValue>

namespace server {

// The fields of one delta matched against a TableSpec: for every delta field its column
// table, in delta order. Building it checks that the delta fits the table (fields known, of
// the same type, not repeated, every key present, every row the right width and every
// cell of its field's type) and throws ParamsError otherwise, before anything is written.
class DeltaLayout final
{
public:
    DeltaLayout(const QString &method, const TableSpec &table, const frame::DeltaPacket &delta);

    qsizetype size() const { return m_columns.size(); }
    const ColumnSpec &column(qsizetype i) const { return *m_columns.at(i); }
    bool stored(qsizetype i) const { return !m_columns.at(i)->column.isEmpty(); }
    qsizetype indexOf(const QString &field) const;  // -1 when the delta lacks it

    RowValues values(const frame::Row &row) const;
    QJsonObject storedJson(const frame::Row &row) const;

private:
    [[noreturn]] void refuse(const QString &why) const;
    void checkRow(const frame::Row &row) const;

    QString m_method;
    const TableSpec &m_table;
    QList<const ColumnSpec *> m_columns;
};

QJsonValue jsonCell(const QVariant &cell, frame::FieldType type);
QString cellText(const QVariant &cell, frame::FieldType type);
bool sameCell(const QVariant &a, const QVariant &b, frame::FieldType type);  // NULL-safe

}  // namespace server
