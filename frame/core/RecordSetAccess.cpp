#include "frame/core/RecordSet.h"

#include "frame/core/RecordSetImpl.h"

using namespace Qt::StringLiterals;

namespace frame {

// Grids call this for every painted cell: no allocation, no copy.
const QVariant &RecordSet::cellAt(int visibleRow, int fieldIndex) const
{
    static const QVariant null;
    if (visibleRow < 0 || visibleRow >= d->visibleCount(m_filtered) || fieldIndex < 0 ||
        fieldIndex >= m_fields.size())
        return null;
    if (visibleRow == d->current && (m_state == State::Edit || m_state == State::Insert))
        return d->buffer.at(fieldIndex);
    const int storage = d->storageAt(visibleRow, m_filtered);
    if (d->hasCalculated && m_fields.at(fieldIndex)->isCalculated())
        ensureCalculated(storage);
    return d->records[size_t(storage)].cells.at(fieldIndex);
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
    fieldByName(name)->setText(text);
}

RecordSet::DetachedHandlers::DetachedHandlers(RecordSet &set)
    : m_set(set), m_saved(std::move(set.m_events))
{
    set.m_events = Events();
}

RecordSet::DetachedHandlers::~DetachedHandlers()
{
    m_set.m_events = std::move(m_saved);
}

}  // namespace frame
