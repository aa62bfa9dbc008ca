#include "frame/core/RecordSet.h"

#include "frame/core/RecordSetImpl.h"

namespace frame {

// Reads go through the calculation row pointer, which field reads already honour.
RecordSet::RowReader::RowReader(const RecordSet &set, int visibleRow)
    : m_set(set), m_saved(set.d->calcRow)
{
    if (visibleRow < 0 || visibleRow >= set.d->visibleCount(set.m_filtered) ||
        visibleRow == set.d->current)
        return;
    const int storage = set.d->storageAt(visibleRow, set.m_filtered);
    if (set.d->hasCalculated)
        set.ensureCalculated(storage);
    set.d->calcRow = &set.d->records[size_t(storage)].cells;
    m_active = true;
}

RecordSet::RowReader::~RowReader()
{
    if (m_active)
        m_set.d->calcRow = m_saved;
}

}  // namespace frame
