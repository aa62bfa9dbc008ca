/*
 * Moves the current position over the visible rows and finds rows by value. A move settles any
 * open edit through checkBrowseMode(), fires before-scroll, sets bof and eof, and then calls
 * scrollTo(), so listeners already see the right flags. Locating turns the values into Equal
 * conditions and goes to the first visible row that meets them all.
 */
#include "frame/core/RecordSet.h"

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

// Signals currentChanged only for a real move, while alwaysNotify makes after-scroll run even when
// the row stays the same. Callers set bof and eof beforehand.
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
    // The last row is known only once the rest of a paged list has been read.
    completeRows();
    fire(m_events.beforeScroll);
    const int count = d->visibleCount(m_filtered);
    d->eof = true;
    d->bof = count == 0;
    // An empty set gives -1, which means no current row.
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
    // Computed in 64 bits so a large distance cannot overflow. From row 2 of 5, moving by 10 wants
    // 12, lands on 4 and sets eof; moving by 2 lands on 4 with eof still false.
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
    // Record numbers start at 1 and are clamped: with 5 rows, 0 leads to position 0 and 99 to
    // position 4.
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
    // Checked before checkBrowseMode(), so a wrong call does not post or cancel the row in edit.
    if (fieldNames.isEmpty() || fieldNames.size() != values.size())
        throw std::invalid_argument(
            u"A busca em %1 precisa de um valor para cada campo."_s.arg(objectName())
                .toStdString());
    QList<int> indexes;
    for (const QString &name : fieldNames)
        indexes.append(fieldByName(name)->index());
    checkActive();
    checkBrowseMode();
    // Rows not yet read could hold the match, so they are fetched before the search.
    completeRows();
    fire(m_events.beforeScroll);
    return locateMatching(indexes, values, caseInsensitive);
}

bool RecordSet::locateMatching(const QList<int> &fieldIndexes, const QVariantList &values,
                               bool caseInsensitive)
{
    std::vector<RowCondition> conditions;
    for (qsizetype i = 0; i < fieldIndexes.size(); ++i) {
        conditions.push_back(condition(*m_fields.at(fieldIndexes.at(i)), FilterCondition::Op::Equal,
                                       values.at(i), caseInsensitive));
        if (conditions.back().impossible)
            return false;  // a value the field cannot hold matches no row
    }
    const int row = firstVisibleMatch(conditions);
    // Without a match the position, bof and eof stay as they were.
    if (row < 0)
        return false;
    d->bof = d->eof = false;
    scrollTo(row, true);
    return true;
}

}  // namespace frame
