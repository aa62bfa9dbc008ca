/*
 * Takes the current row through insert, edit, post, cancel and delete. edit() and beginNewRow()
 * fill the buffer, writeCurrentCell() changes it, and post() moves it into the record while
 * cancel() throws it away; both end in browse. Signals carry visible positions whereas records are
 * addressed by storage index, and the two differ under a filter, so a storage index has to be
 * taken before the visible list is rebuilt.
 */
#include "frame/core/RecordSet.h"

#include "frame/core/FieldValue.h"
#include "frame/core/RecordSetImpl.h"

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace frame {

void RecordSet::append()
{
    checkActive();
    checkBrowseMode();
    // The end position is taken from records.size() below, so the rows still to come have to be
    // read first.
    completeRows();
    fire(m_events.beforeInsert);
    fire(m_events.beforeScroll);
    beginNewRow(int(d->records.size()));
}

void RecordSet::insert()
{
    checkActive();
    checkBrowseMode();
    completeRows();
    fire(m_events.beforeInsert);
    fire(m_events.beforeScroll);
    // Read after the events, since a handler may have moved the current row. The new row goes in
    // front of the current one, or at the end when there is none.
    const int storage = currentStorage();
    beginNewRow(storage < 0 ? int(d->records.size()) : storage);
}

// The new row shows in views at once; it joins the data only when posted. Views hear of
// it before it is there, and again once the set is in insert on it.
void RecordSet::beginNewRow(int storageIndex)
{
    // Counts the visible rows stored before the new one: with visible rows 1, 4 and 7, storage
    // index 4 gives position 1.
    const int position =
        m_filtered ? int(std::lower_bound(d->visible.begin(), d->visible.end(), storageIndex) -
                         d->visible.begin())
                   : storageIndex;
    Q_EMIT rowAboutToBeInserted(position);
    Impl::Record record;
    // The row gets a full set of null cells so that hasCells() is true and nothing reads the table
    // at tableRow -1.
    record.mine().cells = Row(m_fields.size());
    record.inserted = true;
    record.pending = true;
    d->buffer = record.own->cells;
    d->records.insert(d->records.begin() + storageIndex, std::move(record));
    rebuildVisible();
    d->current = position;
    d->bof = d->eof = false;
    d->modified = false;
    const bool stateMoved = m_state != State::Insert;
    m_state = State::Insert;
    Q_EMIT rowInserted(d->current);
    if (stateMoved)
        Q_EMIT stateChanged();
    Q_EMIT currentChanged();
    try {
        fire(m_events.onNewRecord);
    } catch (...) {
        // A throwing new-record event takes the row out again and returns the set to browse before
        // the exception goes on.
        eraseCurrentRow();
        throw;
    }
    d->modified = false;  // values given by the new-record event do not make it "written"
    calculate(d->buffer);
    fire(m_events.afterInsert);
    fire(m_events.afterScroll);
}

// Takes the current row out (into the change log when asked) and moves to its neighbour.
// Listeners read fields, and the editing buffer goes with the row, so they hear of it only
// once the set is in browse.
void RecordSet::eraseCurrentRow(bool logRemoval)
{
    const int storage = currentStorage();
    const int position = d->current;
    Q_EMIT rowAboutToBeRemoved(position);
    Impl::Record &record = d->records[size_t(storage)];
    if (logRemoval) {
        // A row changed before keeps its first-change number in the log; an untouched one takes
        // the next number now.
        const quint64 order = record.order ? record.order : d->nextOrder++;
        d->removed.push_back({std::move(record), order, storage});
    }
    // Storage indices after the erased row drop by one, so the visible list is rebuilt afterwards.
    d->records.erase(d->records.begin() + storage);
    d->buffer.clear();
    d->modified = false;
    rebuildVisible();
    const int count = d->visibleCount(m_filtered);
    // The position stays, so the following row moves up into it. Removing the last of 5 rows gives
    // qMin(4, 3), the new last row.
    d->current = count == 0 ? -1 : qMin(position, count - 1);
    d->bof = d->eof = count == 0;
    const bool stateMoved = m_state != State::Browse;
    m_state = State::Browse;
    Q_EMIT rowRemoved(position);
    if (stateMoved)
        Q_EMIT stateChanged();
    Q_EMIT currentChanged();
}

void RecordSet::edit()
{
    checkActive();
    if (isEditing())
        return;
    if (d->current < 0)
        throw std::logic_error(
            u"Não há registro para alterar em %1."_s.arg(objectName()).toStdString());
    completeRows();
    fire(m_events.beforeEdit);
    // Editing works on this copy, which is why cancel() can drop it without restoring the record.
    d->buffer = storedRow(currentStorage());
    d->modified = false;
    calculate(d->buffer);
    setState(State::Edit);
    fire(m_events.afterEdit);
}

void RecordSet::editOrAppend()
{
    checkActive();
    if (isEditing())
        return;
    if (isEmpty())
        append();
    else
        edit();
}

// Must run while d->current and the visible list still lead to the row being posted, and it leaves
// the buffer empty. Clearing calcDone makes the calculated fields be worked out again from the new
// cells.
void RecordSet::commitBuffer()
{
    Impl::Record &record = d->records[size_t(currentStorage())];
    record.mine().cells = std::move(d->buffer);
    record.pending = false;
    record.calcDone = false;
    // Only the first change numbers the row; later posts keep its place in the sequence.
    if (record.order == 0)
        record.order = d->nextOrder++;
    d->buffer.clear();
    d->modified = false;
}

// A before-post that throws leaves the row in edit or insert with all its written values.
// A row the filter no longer takes leaves the view: views hear of it before it goes, while
// the set still reads the row being posted.
void RecordSet::post()
{
    if (!isEditing())
        return;
    fire(m_events.beforePost);
    const int storage = currentStorage();
    const int position = d->current;
    // Tested before commitBuffer() moves the buffer away, and after before-post, whose handler may
    // still change values.
    const bool leaves = m_filtered && !cellsMatch(d->buffer, d->conditions);
    if (leaves)
        Q_EMIT rowAboutToBeRemoved(position);
    commitBuffer();
    rebuildVisible();
    // When the posted row has left the view, this lands on the next visible one: row 4 leaving 1,
    // 4 and 7 puts the set on row 7, at position 1.
    restorePosition(storage);
    m_state = State::Browse;
    if (leaves) {
        Q_EMIT rowRemoved(position);
        Q_EMIT stateChanged();
        Q_EMIT currentChanged();
    } else {
        Q_EMIT stateChanged();
        if (d->current >= 0)
            Q_EMIT rowChanged(d->current);
    }
    fire(m_events.afterPost);
}

void RecordSet::cancel()
{
    if (!isEditing())
        return;
    fire(m_events.beforeCancel);
    // An unposted insert loses its whole row, without a log entry; an edit loses only its buffer.
    if (m_state == State::Insert) {
        eraseCurrentRow();
    } else {
        d->buffer.clear();
        d->modified = false;
        setState(State::Browse);
        Q_EMIT rowChanged(d->current);
    }
    fire(m_events.afterCancel);
}

void RecordSet::remove()
{
    checkActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (d->current < 0)
        throw std::logic_error(
            u"Não há registro para excluir em %1."_s.arg(objectName()).toStdString());
    if (m_state == State::Browse)
        completeRows();
    fire(m_events.beforeDelete);
    fire(m_events.beforeScroll);
    const int storage = currentStorage();
    // Only rows that were not inserted here go into the change log.
    eraseCurrentRow(!d->records[size_t(storage)].inserted);
    fire(m_events.afterDelete);
    fire(m_events.afterScroll);
}

bool RecordSet::isModified() const
{
    return d->modified;
}

// Sources are tried in a fixed order: the row being calculated, the row of a RowReader, the
// editing buffer, then the stored row. Only the last path answers an index out of range with a
// null value, so the others need a valid one.
QVariant RecordSet::currentCell(int fieldIndex) const
{
    if (d->calcRow)
        return d->calcRow->at(fieldIndex);
    if (d->readRow >= 0)
        return storedCell(d->readRow, fieldIndex);
    if (isEditing())
        return d->buffer.at(fieldIndex);
    if (d->current < 0 || fieldIndex < 0 || fieldIndex >= m_fields.size())
        return QVariant();
    const int storage = currentStorage();
    if (m_fields.at(fieldIndex)->isCalculated())
        ensureCalculated(storage);
    return storedCell(storage, fieldIndex);
}

void RecordSet::writeCurrentCell(Field &field, QVariant value)
{
    // Outside edit and insert, only a calculated field can be written, and only while a
    // calculation is running.
    const bool inCalculation = d->calcRow && field.isCalculated();
    if (!inCalculation && !isEditing())
        throw std::logic_error(
            u"O campo \"%1\" só pode ser alterado com %2 em inclusão ou "
            "edição."_s.arg(field.fieldName(), objectName())
                .toStdString());
    auto cell = toCell(field.type(), value);
    if (!cell)
        throw std::invalid_argument(u"\"%1\" não é um valor válido para o campo \"%2\"."_s
                                        .arg(value.toString(), field.displayLabel())
                                        .toStdString());
    // Null cells skip the cut, as toString() would turn them into text.
    if (field.type() == FieldType::String && cell->isValid())
        *cell = cutToSize(cell->toString(), field.size());
    // A value set during a calculation goes to that row alone: it does not mark the set as
    // modified, send signals or start another calculation.
    if (inCalculation) {
        (*d->calcRow)[field.index()] = std::move(*cell);
        return;
    }
    d->buffer[field.index()] = std::move(*cell);
    d->modified = true;
    if (!field.isCalculated())
        calculate(d->buffer);
    Q_EMIT fieldChanged(&field);
    Q_EMIT rowChanged(d->current);
}

}  // namespace frame
