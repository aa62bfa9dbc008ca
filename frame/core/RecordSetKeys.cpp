#include "frame/core/RecordSet.h"

#include "frame/core/FieldValue.h"
#include "frame/core/RecordSetImpl.h"

namespace frame {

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
    for (size_t i = 0; i < d->records.size(); ++i)
        column->hashes[i] = cellHash(d->records[i].cells.at(fieldIndex), type, folded);
    column->version = d->version;
    return &column->hashes;
}

}  // namespace frame
