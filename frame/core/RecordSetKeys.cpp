#include "frame/core/RecordSet.h"

#include "frame/core/FieldValue.h"
#include "frame/core/RecordSetImpl.h"

namespace frame {

// A scan over one field of many rows waits on memory, not on comparisons: every row and
// every unshared text is an allocation of its own. Asking for the cell some rows ahead,
// and for its text a little less far ahead, overlaps those waits.
void RecordSet::prefetchCells(int visibleRow, int fieldIndex, int visibleCount) const
{
    constexpr int CellAhead = 16;
    constexpr int TextAhead = 8;
    if (visibleRow + CellAhead < visibleCount) {
        const Row &cells =
            d->records[size_t(d->storageAt(visibleRow + CellAhead, m_filtered))].cells;
        __builtin_prefetch(cells.constData() + fieldIndex);
    }
    if (visibleRow + TextAhead < visibleCount) {
        const QVariant &cell =
            d->records[size_t(d->storageAt(visibleRow + TextAhead, m_filtered))].cells.at(
                fieldIndex);
        if (cell.metaType() == QMetaType::fromType<QString>())
            __builtin_prefetch(static_cast<const QString *>(cell.constData())->constData());
    }
}

void RecordSet::touchRows()
{
    ++d->version;
}

const std::vector<size_t> *RecordSet::keyHashes(int fieldIndex, bool folded) const
{
    Impl::KeyColumn *column = nullptr;
    for (const auto &candidate : d->keyColumns) {
        if (candidate->field == fieldIndex && candidate->folded == folded)
            column = candidate.get();
    }
    if (!column) {
        // A screen locates on one or two keys; a few columns are enough.
        if (d->keyColumns.size() >= 4)
            d->keyColumns.erase(d->keyColumns.begin());
        d->keyColumns.push_back(
            std::make_unique<Impl::KeyColumn>(Impl::KeyColumn{fieldIndex, folded, 0, 0, {}}));
        column = d->keyColumns.back().get();
    }
    if (column->version == d->version)
        return &column->hashes;
    if (column->askedVersion != d->version) {
        column->askedVersion = d->version;
        return nullptr;
    }
    const FieldType type = m_fields.at(fieldIndex)->type();
    column->hashes.resize(d->records.size());
    const bool direct = !m_filtered;  // visible rows are then the stored rows
    const int count = int(d->records.size());
    for (int i = 0; i < count; ++i) {
        if (direct)
            prefetchCells(i, fieldIndex, count);
        column->hashes[size_t(i)] =
            cellHash(d->records[size_t(i)].cells.at(fieldIndex), type, folded);
    }
    column->version = d->version;
    return &column->hashes;
}

}  // namespace frame
