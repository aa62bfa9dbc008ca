/*
 * Hands out the stored rows as a packet, row by row through data() or by column through
 * dataTable(). Calculated fields are left out of both. dataTable() shares the loaded table's
 * columns as long as keepsLoadedRows() finds nothing changed, and otherwise builds a new table
 * from data().
 */
#include "frame/core/RecordSet.h"

#include "frame/core/RecordSetImpl.h"

namespace frame {

// What leaves a record set: its rows as a packet, by row or by column.

Row RecordSet::projected(const Row &cells) const
{
    if (!d->hasCalculated)
        return cells;  // shares the row's storage
    Row out;
    out.reserve(cells.size());
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (!m_fields.at(i)->isCalculated())
            out.append(cells.at(i));
    }
    return out;
}

DataPacket RecordSet::data() const
{
    DataPacket packet;
    for (const Field *f : m_fields) {
        if (!f->isCalculated())
            packet.fields.append(f->def());
    }
    packet.rows.reserve(qsizetype(d->records.size()));
    for (int i = 0; i < int(d->records.size()); ++i) {
        if (!d->records[size_t(i)].pending)
            packet.rows.append(projected(storedRow(i)));
    }
    return packet;
}

// Whether the stored rows are still the loaded table's, in its order and unchanged.
bool RecordSet::keepsLoadedRows() const
{
    // The row count alone is not enough: deleting one of 3 loaded rows and adding another gives 3
    // again, but leaves an entry in removed.
    if (!d->table || int(d->records.size()) != d->table->rowCount() || !d->removed.empty())
        return false;
    for (int i = 0; i < int(d->records.size()); ++i) {
        const Impl::Record &record = d->records[size_t(i)];
        // A merged row differs from the table's even when its order is 0, so it is checked
        // separately.
        if (record.tableRow != i || record.order != 0 || record.pending ||
            !record.merged().isEmpty())
            return false;
    }
    return true;
}

TablePtr RecordSet::dataTable() const
{
    if (!keepsLoadedRows())
        return PacketTable::fromPacket(data());
    QList<FieldDef> fields;
    std::vector<PacketTable::ColumnPtr> columns;
    const int rows = d->table->rowCount();
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field *f = m_fields.at(i);
        if (f->isCalculated())
            continue;
        fields.append(f->def());
        const int column = d->columnOf.at(i);
        // A field the table does not have gets a null column of the same row count, keeping all
        // columns equally long.
        columns.push_back(column >= 0 ? d->table->sharedColumn(column)
                                      : PacketTable::nullColumn(f->type(), rows));
    }
    return std::make_shared<const PacketTable>(std::move(fields), std::move(columns), rows);
}

}  // namespace frame
