/*
 * Converts a row-wise DataPacket into one column per field, and back. fromPacket picks each
 * column's storage by looking at the cells it will hold, then appends them in packet order, so an
 * index means the same row in every column. row() and toPacket() rebuild rows by reading that
 * index across the columns.
 */
#include "frame/core/PacketTable.h"

#include <array>

namespace frame {

namespace {

// Rows built in memory share the storage of equal texts (literals, a reader's shared
// codes): a text already seen by its storage takes the code it got then. A clash of the
// direct-mapped slots only costs one more distinct value.
class SharedTextCodes
{
public:
    quint32 codeOf(const QString &text, TableColumn &column)
    {
        if (const quint32 code = TableColumn::inlineCode(QStringView(text)))
            return code;
        const auto key = reinterpret_cast<quintptr>(text.constData());
        // The low four bits, which tend to be equal for heap blocks, are dropped before choosing a
        // slot: addresses 0x12340 and 0x12350 give 4660 and 4661, so slots 564 and 565.
        Slot &slot = m_slots[(key >> 4) % m_slots.size()];
        // Address and size must both match, since two texts may start at the same place and differ
        // in length. On a mismatch the slot is overwritten and the text is added to the column
        // again.
        if (slot.key != key || slot.size != text.size())
            slot = {key, text.size(), column.addText(QStringView(text))};
        return slot.code;
    }

private:
    struct Slot
    {
        quintptr key = 0;
        qsizetype size = 0;
        quint32 code = 0;
    };
    std::array<Slot, 1024> m_slots{};
};

// The field's own storage, unless some cell is of another type than the field's: such
// cells are kept as they are.
TableColumn::Storage storageOf(const DataPacket &packet, int column)
{
    const FieldType type = packet.fields.at(column).type;
    const TableColumn::Storage own = TableColumn::storageFor(type);
    if (own == TableColumn::Storage::Values)
        return own;
    const int expected = type == FieldType::String ? QMetaType::QString : QMetaType::Double;
    // One odd cell decides for the whole column: a single int in a Double field makes it keep its
    // cells as variants. Nulls and cells missing from short rows don't count.
    for (const Row &row : packet.rows) {
        if (column < row.size() && !isNullCell(row.at(column)) &&
            row.at(column).typeId() != expected)
            return TableColumn::Storage::Values;
    }
    return own;
}

PacketTable::ColumnPtr columnOf(const DataPacket &packet, int column)
{
    const TableColumn::Storage storage = storageOf(packet, column);
    auto out = std::make_shared<TableColumn>(packet.fields.at(column).type, storage);
    out->reserve(int(packet.rows.size()));
    // Made anew for each column because the codes belong to that column. Addresses stay valid as
    // keys only while the packet keeps its texts alive, which it does for the length of this
    // function.
    SharedTextCodes texts;
    for (const Row &row : packet.rows) {
        const QVariant *cell = column < row.size() ? &row.at(column) : nullptr;
        // Nulls go first, so the cast below sees only cells that storageOf has already checked by
        // type.
        if (!cell || isNullCell(*cell))
            out->appendNull();
        else if (storage == TableColumn::Storage::Texts)
            out->appendCode(texts.codeOf(*static_cast<const QString *>(cell->constData()), *out));
        else
            out->appendCell(*cell);
    }
    return out;
}

}  // namespace

// Expects one column per field, each holding rowCount cells; row() and toPacket() index them on
// that basis.
PacketTable::PacketTable(QList<FieldDef> fields, std::vector<ColumnPtr> columns, int rowCount)
    : m_fields(std::move(fields)), m_columns(std::move(columns)), m_rows(rowCount)
{}

std::shared_ptr<const PacketTable> PacketTable::fromPacket(const DataPacket &packet)
{
    std::vector<ColumnPtr> columns;
    columns.reserve(size_t(packet.fields.size()));
    for (int c = 0; c < packet.fields.size(); ++c)
        columns.push_back(columnOf(packet, c));
    return std::make_shared<const PacketTable>(packet.fields, std::move(columns),
                                               int(packet.rows.size()));
}

Row PacketTable::row(int row) const
{
    Row out;
    out.reserve(m_fields.size());
    for (const ColumnPtr &column : m_columns)
        out.append(column->cell(row));
    return out;
}

DataPacket PacketTable::toPacket() const
{
    // A packet row that was shorter than the field list comes back at full width, with the nulls
    // columnOf appended for its missing cells.
    DataPacket packet;
    packet.fields = m_fields;
    packet.rows.reserve(m_rows);
    for (int r = 0; r < m_rows; ++r)
        packet.rows.append(row(r));
    return packet;
}

PacketTable::ColumnPtr PacketTable::nullColumn(FieldType type, int rowCount)
{
    auto out = std::make_shared<TableColumn>(type);
    out->reserve(rowCount);
    for (int r = 0; r < rowCount; ++r)
        out->appendNull();
    return out;
}

}  // namespace frame
