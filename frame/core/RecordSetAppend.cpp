#include "frame/core/RecordSet.h"

#include "frame/core/RecordSetImpl.h"

using namespace Qt::StringLiterals;

namespace frame {

// Rows of a list that arrives in pages, after the ones already loaded: the current row, the
// change log and the position stay; no event runs.

void RecordSet::appendTable(const TablePtr &more)
{
    checkActive();
    if (m_state != State::Browse || m_filtered || !d->table)
        throw std::logic_error(
            u"%1: linhas só são acrescentadas a dados carregados, sem filtro e sem edição."_s
                .arg(objectName())
                .toStdString());
    if (more->rowCount() == 0)
        return;
    TablePtr joined = PacketTable::appended(*d->table, *more);
    const int firstRow = int(d->records.size());
    const int lastRow = firstRow + more->rowCount() - 1;
    const int tableRows = d->table->rowCount();
    Q_EMIT rowsAboutToBeAppended(firstRow, lastRow);
    d->table = std::move(joined);
    d->records.resize(d->records.size() + size_t(more->rowCount()));
    for (int r = 0; r < more->rowCount(); ++r)
        d->records[size_t(firstRow + r)].tableRow = tableRows + r;
    if (d->current >= 0)
        d->eof = false;  // the current row is no longer the last
    Q_EMIT rowsAppended(firstRow, lastRow);
}

void RecordSet::setPendingRows(std::function<void()> readRest)
{
    d->readRest = std::move(readRest);
}

bool RecordSet::hasPendingRows() const
{
    return bool(d->readRest);
}

void RecordSet::completeRows()
{
    if (!d->readRest)
        return;
    const std::function<void()> readRest = d->readRest;  // it forgets itself when done
    readRest();
}

}  // namespace frame
