#include "frame/core/RecordSet.h"

#include "frame/core/FieldValue.h"
#include "frame/core/RecordSetImpl.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace frame {

namespace {

using Op = FilterCondition::Op;

bool holds(Op op, int order)
{
    switch (op) {
        case Op::Equal:
            return order == 0;
        case Op::NotEqual:
            return order != 0;
        case Op::Less:
            return order < 0;
        case Op::LessOrEqual:
            return order <= 0;
        case Op::Greater:
            return order > 0;
        case Op::GreaterOrEqual:
            return order >= 0;
        default:
            return false;
    }
}

}  // namespace

void RecordSet::setFilter(const Filter &filter)
{
    for (const FilterCondition &condition : filter)
        fieldByName(condition.field);  // an unknown field is a mistake of the caller
    if (isActive() && m_filtered)
        checkBrowseMode();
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
    if (isActive())
        checkBrowseMode();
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
    for (const FilterCondition &c : std::as_const(m_filter)) {
        const Field *f = fieldByName(c.field);
        const auto value = toCell(f->type(), c.value);
        d->conditions.push_back({f->index(), f->type(), c.op, value.value_or(QVariant()),
                                 !value.has_value(), c.caseInsensitive});
    }
    // The first equality on a stored field is checked on its hashes first.
    const Impl::Condition *keyed = nullptr;
    for (Impl::Condition &c : d->conditions) {
        if (c.op == Op::Equal && !c.impossible && !isNullCell(c.value) &&
            !m_fields.at(c.field)->isCalculated()) {
            const bool folded = c.caseInsensitive && c.type == FieldType::String;
            c.hashes = keyHashes(c.field, folded);
            c.hash = cellHash(c.value, c.type, folded);
            keyed = c.hashes ? &c : nullptr;
            break;
        }
    }
    for (int i = 0; i < int(d->records.size()); ++i) {
        const Impl::Record &record = d->records[size_t(i)];
        if (record.pending) {
            d->visible.append(i);
            continue;
        }
        if (keyed && (*keyed->hashes)[size_t(i)] != keyed->hash)
            continue;
        if (matchesFilter(record.cells))
            d->visible.append(i);
    }
}

// Null cells: Equal null and IsNull hold, NotEqual holds against a value, ordering
// comparisons never hold.
bool RecordSet::matchesFilter(const Row &cells) const
{
    for (const Impl::Condition &c : d->conditions) {
        const QVariant &cell = cells.at(c.field);
        const bool cellNull = isNullCell(cell);
        if (c.op == Op::IsNull || c.op == Op::NotNull) {
            if (cellNull != (c.op == Op::IsNull))
                return false;
            continue;
        }
        if (c.impossible)
            return false;
        const bool valueNull = isNullCell(c.value);
        if (cellNull || valueNull) {
            const bool same = cellNull == valueNull;
            if (!(c.op == Op::Equal ? same : (c.op == Op::NotEqual && !same)))
                return false;
            continue;
        }
        if (c.op == Op::Equal || c.op == Op::NotEqual) {
            if (sameCells(cell, c.value, c.type, c.caseInsensitive) != (c.op == Op::Equal))
                return false;
            continue;
        }
        if (!holds(c.op, compareCells(cell, c.value, c.type, c.caseInsensitive)))
            return false;
    }
    return true;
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
