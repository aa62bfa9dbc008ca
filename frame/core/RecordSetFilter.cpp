#include "frame/core/RecordSet.h"

#include "frame/core/RecordSetImpl.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace frame {

void RecordSet::setFilter(const Filter &filter)
{
    for (const FilterCondition &c : filter)
        fieldByName(c.field);  // an unknown field is a mistake of the caller
    if (isActive() && m_filtered) {
        checkBrowseMode();
        completeRows();
    }
    m_filter = filter;
    if (isActive() && m_filtered) {
        rebuildVisible();
        resetPositionAfterFilter();
    }
}

void RecordSet::setFiltered(bool on)
{
    if (on == m_filtered)
        return;
    if (isActive()) {
        checkBrowseMode();
        completeRows();
    }
    m_filtered = on;
    if (isActive()) {
        rebuildVisible();
        resetPositionAfterFilter();
    }
}

void RecordSet::resetPositionAfterFilter()
{
    const int count = d->visibleCount(m_filtered);
    d->current = count > 0 ? 0 : -1;
    d->bof = true;
    d->eof = count == 0;
    Q_EMIT dataReset();
    Q_EMIT currentChanged();
    fire(m_events.afterScroll);
}

// Conditions are resolved once per rebuild: field index and the value in cell form.
void RecordSet::rebuildVisible()
{
    d->visible.clear();
    d->conditions.clear();
    if (!m_filtered)
        return;
    for (const FilterCondition &c : std::as_const(m_filter))
        d->conditions.push_back(condition(*fieldByName(c.field), c.op, c.value, c.caseInsensitive));
    d->visible = storedMatches(d->conditions);  // with the rows being inserted
}

// Keeps the current row when it is still visible, else takes the next visible one.
void RecordSet::restorePosition(int storageIndex)
{
    const int count = d->visibleCount(m_filtered);
    if (count == 0 || storageIndex < 0) {
        d->current = count > 0 ? 0 : -1;
        return;
    }
    if (!m_filtered) {
        d->current = qMin(storageIndex, count - 1);
        return;
    }
    const auto it = std::lower_bound(d->visible.begin(), d->visible.end(), storageIndex);
    d->current = it == d->visible.end() ? count - 1 : int(it - d->visible.begin());
}

}  // namespace frame
