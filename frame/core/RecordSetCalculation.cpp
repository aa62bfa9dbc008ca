#include "frame/core/RecordSet.h"

#include "frame/core/RecordSetImpl.h"

namespace frame {

// Calculated cells are emptied and filled again by the calculation event.
void RecordSet::calculate(Row &row) const
{
    if (!d->hasCalculated)
        return;
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i)->isCalculated())
            row[i] = QVariant();
    }
    if (!m_events.onCalcFields)
        return;
    Row *const outer = d->calcRow;
    d->calcRow = &row;
    try {
        m_events.onCalcFields(const_cast<RecordSet &>(*this));
    } catch (...) {
        d->calcRow = outer;
        throw;
    }
    d->calcRow = outer;
}

// Views read rows at paint time, so a failing calculation leaves the cells empty instead
// of unwinding through the paint event.
void RecordSet::ensureCalculated(int storageIndex) const
{
    Impl::Record &record = d->records[size_t(storageIndex)];
    if (!d->hasCalculated || record.calcDone)
        return;
    record.calcDone = true;
    if (!record.hasCells())
        record.mine().cells = tableRow(record.tableRow);  // calculated cells need a row
    try {
        calculate(record.own->cells);
    } catch (const std::exception &e) {
        qWarning("%s: %s", qPrintable(objectName()), e.what());
    }
}

}  // namespace frame
