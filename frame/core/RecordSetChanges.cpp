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
    QList<std::pair<quint64, DeltaChange>> entries;
    for (const Impl::Record &record : d->records) {
        if (record.pending || record.order == 0)
            continue;
        if (record.inserted)
            entries.append({record.order, {ChangeOp::Insert, {}, projected(record.cells)}});
        else
            entries.append({record.order,
                            {ChangeOp::Update, projected(record.base), projected(record.cells)}});
    }
    for (const Impl::Removed &gone : d->removed)
        entries.append({gone.order, {ChangeOp::Delete, projected(gone.base), {}}});
    std::sort(entries.begin(), entries.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &entry : entries)
        delta.changes.append(std::move(entry.second));
    return delta;
}

void RecordSet::mergeChangeLog()
{
    for (Impl::Record &record : d->records) {
        if (record.pending)
            continue;
        record.base = record.cells;
        record.order = 0;
        record.inserted = false;
    }
    d->removed.clear();
}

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
            record.cells = record.base;
            record.order = 0;
            record.calcDone = false;
        }
        kept.push_back(std::move(record));
    }
    for (qsizetype i = d->removed.size() - 1; i >= 0; --i) {
        Impl::Record back;
        back.cells = d->removed.at(i).base;
        back.base = back.cells;
        const size_t at = qMin(size_t(d->removed.at(i).position), kept.size());
        kept.insert(kept.begin() + qsizetype(at), std::move(back));
    }
    d->records = std::move(kept);
    touchRows();
    d->removed.clear();
    rebuildVisible();
    restorePosition(qMin(storage, int(d->records.size()) - 1));
    Q_EMIT dataReset();
    Q_EMIT currentChanged();
}

}  // namespace frame
