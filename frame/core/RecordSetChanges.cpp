#include "frame/core/RecordSet.h"

#include "frame/core/RecordSetImpl.h"

#include <algorithm>

namespace frame {

int RecordSet::changeCountValue() const
{
    int count = int(d->removed.size());
    for (const Impl::Record &record : d->records)
        count += record.order != 0 && !record.pending;
    return count;
}

// One entry per changed row in first-change order: a row inserted and edited is one
// insert, a row inserted and deleted is nothing, old is always the row as last merged.
DeltaPacket RecordSet::delta() const
{
    DeltaPacket delta;
    for (const Field *f : m_fields) {
        if (!f->isCalculated())
            delta.fields.append(f->def());
    }
    const auto original = [this](const Impl::Record &record) {
        return projected(record.merged().isEmpty() ? tableRow(record.tableRow) : record.merged());
    };
    QList<std::pair<quint64, DeltaChange>> entries;
    for (const Impl::Record &record : d->records) {
        if (record.pending || record.order == 0)
            continue;
        if (record.inserted)
            entries.append({record.order, {ChangeOp::Insert, {}, projected(record.cells())}});
        else
            entries.append(
                {record.order, {ChangeOp::Update, original(record), projected(record.cells())}});
    }
    for (const Impl::Removed &gone : d->removed)
        entries.append({gone.order, {ChangeOp::Delete, original(gone.record), {}}});
    std::sort(entries.begin(), entries.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &entry : entries)
        delta.changes.append(std::move(entry.second));
    return delta;
}

void RecordSet::mergeChangeLog()
{
    for (Impl::Record &record : d->records) {
        if (record.pending || record.order == 0)
            continue;
        record.own->merged = record.own->cells;  // a changed row has cells of its own
        record.order = 0;
        record.inserted = false;
    }
    d->removed.clear();
}

// A changed row goes back to its merged cells, or to the table's row when it has none.
void RecordSet::cancelUpdates()
{
    if (!isActive())
        return;
    cancel();
    const int storage = currentStorage();
    std::vector<Impl::Record> kept;
    kept.reserve(d->records.size() + size_t(d->removed.size()));
    for (Impl::Record &record : d->records) {
        if (record.inserted)
            continue;
        if (record.order != 0) {
            record.own->cells = record.own->merged;
            record.order = 0;
            record.calcDone = false;
        }
        kept.push_back(std::move(record));
    }
    for (auto gone = d->removed.rbegin(); gone != d->removed.rend(); ++gone) {
        Impl::Record back = std::move(gone->record);
        if (back.own)
            back.own->cells = back.own->merged;
        back.order = 0;
        back.calcDone = false;
        const size_t at = qMin(size_t(gone->position), kept.size());
        kept.insert(kept.begin() + qsizetype(at), std::move(back));
    }
    d->records = std::move(kept);
    d->removed.clear();
    rebuildVisible();
    restorePosition(qMin(storage, int(d->records.size()) - 1));
    Q_EMIT dataReset();
    Q_EMIT currentChanged();
}

}  // namespace frame
