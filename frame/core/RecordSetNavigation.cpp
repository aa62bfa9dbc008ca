#include "frame/core/RecordSet.h"

#include "frame/core/FieldValue.h"
#include "frame/core/RecordSetImpl.h"

using namespace Qt::StringLiterals;

namespace frame {

int RecordSet::currentStorage() const
{
    return d->current < 0 ? -1 : d->storageAt(d->current, m_filtered);
}

// Leaving a row in edit or insert posts it when it was written, else drops it.
void RecordSet::checkBrowseMode()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (d->modified)
        post();
    else
        cancel();
}

void RecordSet::scrollTo(int visibleRow, bool alwaysNotify)
{
    const bool moved = visibleRow != d->current;
    d->current = visibleRow;
    if (moved)
        Q_EMIT currentChanged();
    if (moved || alwaysNotify)
        fire(m_events.afterScroll);
}

void RecordSet::first()
{
    checkActive();
    checkBrowseMode();
    fire(m_events.beforeScroll);
    const int count = d->visibleCount(m_filtered);
    d->bof = true;
    d->eof = count == 0;
    scrollTo(count > 0 ? 0 : -1, true);
}

void RecordSet::last()
{
    checkActive();
    checkBrowseMode();
    fire(m_events.beforeScroll);
    const int count = d->visibleCount(m_filtered);
    d->eof = true;
    d->bof = count == 0;
    scrollTo(count - 1, true);
}

void RecordSet::next()
{
    moveBy(1);
}

void RecordSet::prior()
{
    moveBy(-1);
}

// Runs after-scroll only when the row really changed; hitting an end sets bof or eof.
void RecordSet::moveBy(int distance)
{
    checkActive();
    checkBrowseMode();
    fire(m_events.beforeScroll);
    const int count = d->visibleCount(m_filtered);
    if (count == 0) {
        d->bof = d->eof = true;
        return;
    }
    if (distance == 0)
        return;
    const qint64 wanted = qint64(d->current) + distance;
    const int target = int(qBound<qint64>(0, wanted, qint64(count) - 1));
    d->bof = wanted < 0;
    d->eof = wanted > count - 1;
    scrollTo(target, false);
}

void RecordSet::setRecNo(int recNo)
{
    checkActive();
    checkBrowseMode();
    const int count = d->visibleCount(m_filtered);
    if (count == 0)
        return;
    const int target = qBound(1, recNo, count) - 1;
    if (target == d->current)
        return;
    fire(m_events.beforeScroll);
    d->bof = d->eof = false;
    scrollTo(target, false);
}

bool RecordSet::bof() const
{
    return d->bof;
}

bool RecordSet::eof() const
{
    return d->eof;
}

bool RecordSet::locateValue(QStringView fieldName, const QVariant &value, bool caseInsensitive)
{
    return locateValues({fieldName.toString()}, {value}, caseInsensitive);
}

bool RecordSet::locateValues(const QStringList &fieldNames, const QVariantList &values,
                             bool caseInsensitive)
{
    if (fieldNames.isEmpty() || fieldNames.size() != values.size())
        throw std::invalid_argument(
            u"A busca em %1 precisa de um valor para cada campo."_s.arg(objectName())
                .toStdString());
    QList<int> indexes;
    for (const QString &name : fieldNames)
        indexes.append(fieldByName(name)->index());
    checkActive();
    checkBrowseMode();
    fire(m_events.beforeScroll);
    return locateMatching(indexes, values, caseInsensitive);
}

bool RecordSet::locateMatching(const QList<int> &fieldIndexes, const QVariantList &values,
                               bool caseInsensitive)
{
    QVariantList wanted;
    for (qsizetype i = 0; i < fieldIndexes.size(); ++i) {
        const auto cell = toCell(m_fields.at(fieldIndexes.at(i))->type(), values.at(i));
        if (!cell)
            return false;  // a value the field cannot hold matches no row
        wanted.append(*cell);
    }
    const int lead = fieldIndexes.at(0);
    const Field *leadField = m_fields.at(lead);
    const bool folded = caseInsensitive && leadField->type() == FieldType::String;
    const std::vector<size_t> *hashes =
        leadField->isCalculated() ? nullptr : keyHashes(lead, folded);
    const size_t wantedHash = cellHash(wanted.at(0), leadField->type(), folded);
    // Without hashes, most rows are turned away on the lead text alone, before the full
    // comparison of every field.
    const QMetaType textType = QMetaType::fromType<QString>();
    const QString *wantedText =
        !hashes && leadField->type() == FieldType::String && wanted.at(0).metaType() == textType
            ? static_cast<const QString *>(wanted.at(0).constData())
            : nullptr;
    const int count = d->visibleCount(m_filtered);
    for (int row = 0; row < count; ++row) {
        const int storage = d->storageAt(row, m_filtered);
        if (hashes && (*hashes)[size_t(storage)] != wantedHash)
            continue;
        if (!hashes)
            prefetchCells(row, lead, count);
        const Row &cells = d->records[size_t(storage)].cells;
        if (wantedText) {
            const QVariant &leadCell = cells.at(lead);
            if (leadCell.metaType() == textType) {
                const QString &text = *static_cast<const QString *>(leadCell.constData());
                // Simple case folding keeps lengths, so differing lengths never match.
                if (text.size() != wantedText->size() || (!caseInsensitive && text != *wantedText))
                    continue;
            }
        }
        bool all = true;
        for (qsizetype i = 0; all && i < fieldIndexes.size(); ++i) {
            const int f = fieldIndexes.at(i);
            if (m_fields.at(f)->isCalculated())
                ensureCalculated(storage);
            const QVariant &cell = cells.at(f);
            const bool cellNull = isNullCell(cell), wantedNull = isNullCell(wanted.at(i));
            all = cellNull || wantedNull
                      ? cellNull == wantedNull
                      : sameCells(cell, wanted.at(i), m_fields.at(f)->type(), caseInsensitive);
        }
        if (all) {
            d->bof = d->eof = false;
            scrollTo(row, true);
            return true;
        }
    }
    return false;
}

}  // namespace frame
