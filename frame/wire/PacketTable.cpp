#include "frame/wire/PacketTable.h"

#include <QHash>

#include <array>
#include <cstring>
#include <stdexcept>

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
        Slot &slot = m_slots[(key >> 4) % m_slots.size()];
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
    std::array<Slot, 256> m_slots{};
};

// Each field's own storage, unless some cell is of another type than the field's: such
// cells are kept as they are.
std::vector<TableColumn::Storage> storagesOf(const DataPacket &packet)
{
    std::vector<TableColumn::Storage> storages;
    std::vector<int> expected;
    for (const FieldDef &field : packet.fields) {
        storages.push_back(TableColumn::storageFor(field.type));
        expected.push_back(field.type == FieldType::String ? QMetaType::QString
                                                           : QMetaType::Double);
    }
    for (const Row &row : packet.rows) {
        for (qsizetype c = 0; c < qMin(row.size(), packet.fields.size()); ++c) {
            const QVariant &cell = row.at(c);
            if (storages[size_t(c)] != TableColumn::Storage::Values &&
                cell.typeId() != expected[size_t(c)] && !isNullCell(cell))
                storages[size_t(c)] = TableColumn::Storage::Values;
        }
    }
    return storages;
}

// One column being filled from rows; equal dates side by side are stored once.
struct RowsColumn
{
    std::shared_ptr<TableColumn> out;
    SharedTextCodes texts;
    QDateTime lastDate;
    quint32 lastDateCode = 0;

    // The type is asked once: most cells are texts and numbers of their field's type.
    void append(const QVariant &cell)
    {
        const QMetaType type = cell.metaType();
        if (type == QMetaType::fromType<QString>() &&
            out->storage() == TableColumn::Storage::Texts) {
            out->appendCode(texts.codeOf(*static_cast<const QString *>(cell.constData()), *out));
        } else if (type == QMetaType::fromType<double>() &&
                   out->storage() == TableColumn::Storage::Numbers) {
            out->appendNumber(*static_cast<const double *>(cell.constData()));
        } else if (type == QMetaType::fromType<QDateTime>()) {
            appendDate(cell);
        } else if (isNullCell(cell)) {
            out->appendNull();
        } else {
            out->appendCell(cell);
        }
    }
    void appendDate(const QVariant &cell)
    {
        const QDateTime &when = *static_cast<const QDateTime *>(cell.constData());
        if (!when.isValid()) {
            out->appendNull();
            return;
        }
        // Alike in every bit is the same date, with no time-zone work to tell.
        if (lastDateCode == 0 || std::memcmp(&when, &lastDate, sizeof when) != 0) {
            lastDate = when;
            lastDateCode = out->addValue(cell);
        }
        out->appendCode(lastDateCode);
    }
};

// The cells of a column as rows want them: a distinct value becomes one QVariant that
// every row holding it shares, as the rows of a packet read by rows do.
class SharedCells
{
public:
    explicit SharedCells(const TableColumn &column)
        : m_column(column), m_byCode(size_t(column.isCoded() ? column.distinctCount() + 1 : 0))
    {}

    QVariant cell(int row)
    {
        if (!m_column.isCoded())
            return m_column.cell(row);
        const quint32 code = m_column.code(row);
        if (code == 0)
            return QVariant();
        QVariant &shared = TableColumn::isInline(code) ? m_inline[code] : m_byCode[code];
        if (!shared.isValid())
            shared = m_column.distinct(code);
        return shared;
    }

private:
    const TableColumn &m_column;
    std::vector<QVariant> m_byCode;
    QHash<quint32, QVariant> m_inline;  // short texts, their own codes
};

}  // namespace

PacketTable::PacketTable(QList<FieldDef> fields, std::vector<ColumnPtr> columns, int rowCount)
    : m_fields(std::move(fields)), m_columns(std::move(columns)), m_rows(rowCount)
{}

// Row by row: each row of a packet is an allocation of its own, best read once.
std::shared_ptr<const PacketTable> PacketTable::fromPacket(const DataPacket &packet)
{
    const std::vector<TableColumn::Storage> storages = storagesOf(packet);
    std::vector<RowsColumn> fill(size_t(packet.fields.size()));
    for (size_t c = 0; c < fill.size(); ++c) {
        fill[c].out =
            std::make_shared<TableColumn>(packet.fields.at(qsizetype(c)).type, storages[c]);
        fill[c].out->reserve(int(packet.rows.size()));
    }
    const QVariant missing;  // a row shorter than the fields
    for (const Row &row : packet.rows) {
        for (size_t c = 0; c < fill.size(); ++c)
            fill[c].append(qsizetype(c) < row.size() ? row.at(qsizetype(c)) : missing);
    }
    std::vector<ColumnPtr> columns;
    columns.reserve(fill.size());
    for (RowsColumn &column : fill)
        columns.push_back(std::move(column.out));
    return std::make_shared<const PacketTable>(packet.fields, std::move(columns),
                                               int(packet.rows.size()));
}

std::shared_ptr<const PacketTable> PacketTable::appended(const PacketTable &first,
                                                         const PacketTable &then)
{
    if (first.fields() != then.fields())
        throw std::invalid_argument("PacketTable::appended: os campos das duas tabelas diferem");
    std::vector<ColumnPtr> columns;
    columns.reserve(size_t(first.columnCount()));
    for (int c = 0; c < first.columnCount(); ++c) {
        // Cells of another type than their field's are kept as values: when either part
        // has such cells, so has the whole.
        TableColumn::Storage storage = first.column(c).storage();
        if (then.column(c).storage() != storage)
            storage = TableColumn::Storage::Values;
        auto column = std::make_shared<TableColumn>(first.column(c).type(), storage);
        column->appendRowsOf(first.column(c));
        column->appendRowsOf(then.column(c));
        columns.push_back(std::move(column));
    }
    return std::make_shared<const PacketTable>(first.fields(), std::move(columns),
                                               first.rowCount() + then.rowCount());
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
    DataPacket packet;
    packet.fields = m_fields;
    packet.rows.reserve(m_rows);
    std::vector<SharedCells> columns;
    for (const ColumnPtr &column : m_columns)
        columns.emplace_back(*column);
    for (int r = 0; r < m_rows; ++r) {
        Row row;
        row.reserve(m_fields.size());
        for (SharedCells &column : columns)
            row.append(column.cell(r));
        packet.rows.append(std::move(row));
    }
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
