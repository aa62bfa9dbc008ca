/*
 * Gives access to the cells, position and state of a record set without moving the current row,
 * and lets a scope take its event handlers away for a while. The visible row being edited is
 * answered from the edit buffer; any other position is mapped to a stored record, whose value
 * comes from its own cells or, failing those, from the loaded table.
 */
#include "frame/core/RecordSet.h"

#include "frame/core/RecordSetImpl.h"

using namespace Qt::StringLiterals;

namespace frame {

// Grids call this for every painted cell: a loaded row reads straight from its column.
QVariant RecordSet::cellAt(int visibleRow, int fieldIndex) const
{
    if (visibleRow < 0 || visibleRow >= d->visibleCount(m_filtered) || fieldIndex < 0 ||
        fieldIndex >= m_fields.size())
        return QVariant();
    if (visibleRow == d->current && isEditing())
        return d->buffer.at(fieldIndex);
    const int storage = d->storageAt(visibleRow, m_filtered);
    // Calculation is put off until a calculated cell is first read; it may give the row its own
    // cells, so it has to precede storedCell.
    if (d->hasCalculated && m_fields.at(fieldIndex)->isCalculated())
        ensureCalculated(storage);
    return storedCell(storage, fieldIndex);
}

QVariant RecordSet::storedCell(int storageIndex, int fieldIndex) const
{
    const Impl::Record &record = d->records[size_t(storageIndex)];
    if (record.hasCells())
        return record.own->cells.at(fieldIndex);
    const int column = d->columnOf.at(fieldIndex);
    // -1 stands for a field with no column in the table, such as a calculated one.
    return column < 0 ? QVariant() : d->table->cell(record.tableRow, column);
}

// Every field's cell of a stored row, whether it has cells of its own or not.
Row RecordSet::storedRow(int storageIndex) const
{
    const Impl::Record &record = d->records[size_t(storageIndex)];
    return record.hasCells() ? record.own->cells : tableRow(record.tableRow);
}

// A row of the loaded table in field order; null for fields the table does not carry.
Row RecordSet::tableRow(int row) const
{
    Row cells(m_fields.size());
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const int column = d->columnOf.at(i);
        if (column >= 0)
            cells[i] = d->table->cell(row, column);
    }
    return cells;
}

int RecordSet::currentIndex() const
{
    return d->current;
}

int RecordSet::recordCount() const
{
    return d->visibleCount(m_filtered);
}

QString RecordSet::state() const
{
    switch (m_state) {
        case State::Inactive:
            return u"inactive"_s;
        case State::Browse:
            return u"browse"_s;
        case State::Edit:
            return u"edit"_s;
        case State::Insert:
            return u"insert"_s;
    }
    return QString();
}

int RecordSet::recNo() const
{
    // -1 for no current row becomes 0, and the first row is 1.
    return d->current + 1;
}

QVariant RecordSet::fieldValue(const QString &name) const
{
    const Field *f = field(name);
    return f ? f->value() : QVariant();
}

QString RecordSet::fieldText(const QString &name) const
{
    const Field *f = field(name);
    return f ? f->displayText() : QString();
}

void RecordSet::setFieldText(const QString &name, const QString &text)
{
    // An unknown name throws here, while fieldValue and fieldText answer it with an empty result.
    fieldByName(name)->setText(text);
}

RecordSet::DetachedHandlers::DetachedHandlers(RecordSet &set)
    : m_set(set), m_saved(std::move(set.m_events))
{
    // A moved-from handler has no defined content, so the events are emptied explicitly.
    set.m_events = Events();
}

RecordSet::DetachedHandlers::~DetachedHandlers()
{
    // Handlers set during the scope are overwritten by the saved ones.
    m_set.m_events = std::move(m_saved);
}

}  // namespace frame
