#include "frame/core/RecordSet.h"

#include "frame/core/RecordSetImpl.h"

namespace frame {

// Field reads honour the row to read from, after the row of a running calculation.
RecordSet::RowReader::RowReader(const RecordSet &set, int visibleRow)
    : m_set(set), m_saved(set.d->readRow)
{
    if (visibleRow < 0 || visibleRow >= set.d->visibleCount(set.m_filtered) ||
        visibleRow == set.d->current)
        return;
    const int storage = set.d->storageAt(visibleRow, set.m_filtered);
    if (set.d->hasCalculated)
        set.ensureCalculated(storage);
    set.d->readRow = storage;
    m_active = true;
}

RecordSet::RowReader::~RowReader()
{
    if (m_active)
        m_set.d->readRow = m_saved;
}

bool RecordSet::readsCurrentRow() const
{
    return d->readRow < 0;
}

}  // namespace frame
