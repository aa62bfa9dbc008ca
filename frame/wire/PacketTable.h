#pragma once

#include "frame/wire/Packet.h"
#include "frame/wire/TableColumn.h"

#include <memory>
#include <vector>

namespace frame {

// A data packet stored by column, as record sets keep what they load. Built once (by the
// JSON reader or from a packet's rows), then shared read-only: columns too are shared, so
// a table that only picks or reorders another's columns copies no cell.
class PacketTable
{
public:
    using ColumnPtr = std::shared_ptr<const TableColumn>;

    PacketTable(QList<FieldDef> fields, std::vector<ColumnPtr> columns, int rowCount);

    static std::shared_ptr<const PacketTable> fromPacket(const DataPacket &packet);
    // The rows of `first` followed by those of `then`, which must have the same fields
    // (std::invalid_argument otherwise). The cells are copied: both stay as they are.
    static std::shared_ptr<const PacketTable> appended(const PacketTable &first,
                                                       const PacketTable &then);
    DataPacket toPacket() const;

    const QList<FieldDef> &fields() const { return m_fields; }
    int columnCount() const { return int(m_fields.size()); }
    int rowCount() const { return m_rows; }
    const TableColumn &column(int column) const { return *m_columns[size_t(column)]; }
    const ColumnPtr &sharedColumn(int column) const { return m_columns[size_t(column)]; }
    QVariant cell(int row, int column) const { return m_columns[size_t(column)]->cell(row); }
    Row row(int row) const;

    // A column of nulls, for a field a table does not carry.
    static ColumnPtr nullColumn(FieldType type, int rowCount);

private:
    QList<FieldDef> m_fields;
    std::vector<ColumnPtr> m_columns;
    int m_rows = 0;
};

using TablePtr = std::shared_ptr<const PacketTable>;

}  // namespace frame
