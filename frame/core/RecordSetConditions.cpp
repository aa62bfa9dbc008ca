#include "frame/core/RecordSet.h"

#include "frame/core/FieldValue.h"
#include "frame/core/RecordSetImpl.h"

namespace frame {

namespace {

using Op = FilterCondition::Op;

bool orderHolds(Op op, int order)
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

// Null cells: Equal null and IsNull hold, NotEqual holds against a value, ordering
// comparisons never hold.
bool cellHolds(const RowCondition &c, const QVariant &cell)
{
    const bool cellNull = isNullCell(cell);
    if (c.op == Op::IsNull || c.op == Op::NotNull)
        return cellNull == (c.op == Op::IsNull);
    if (c.impossible)
        return false;
    const bool valueNull = isNullCell(c.value);
    if (cellNull || valueNull) {
        const bool same = cellNull == valueNull;
        return c.op == Op::Equal ? same : (c.op == Op::NotEqual && !same);
    }
    if (c.op == Op::Equal || c.op == Op::NotEqual)
        return sameCells(cell, c.value, c.type, c.caseInsensitive) == (c.op == Op::Equal);
    return orderHolds(c.op, compareCells(cell, c.value, c.type, c.caseInsensitive));
}

// A text of a text column, compared without a copy; the same outcome as cellHolds on
// that text as a cell.
bool textHolds(const RowCondition &c, const TableColumn &column, quint32 code)
{
    if (c.op == Op::IsNull || c.op == Op::NotNull)
        return c.op == Op::NotNull;
    if (c.impossible)
        return false;
    if (isNullCell(c.value))
        return c.op == Op::NotEqual;
    const QStringView text = column.text(code);
    const QString &value = *static_cast<const QString *>(c.value.constData());
    const Qt::CaseSensitivity cs = c.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (c.op == Op::Equal || c.op == Op::NotEqual) {
        // Simple case folding keeps lengths, so differing lengths never match.
        const bool same =
            text.size() == value.size() &&
            (c.caseInsensitive ? text.compare(value, cs) == 0
                               : column.textHash(code) == c.textHash && text == value);
        return same == (c.op == Op::Equal);
    }
    return orderHolds(c.op, text.compare(value, cs));
}

// A coded column's row is decided by its code, each code once.
bool tableHolds(RowCondition &c, const TableColumn &column, int row)
{
    if (!column.isCoded())
        return cellHolds(c, column.cell(row));
    const quint32 code = column.code(row);
    qint8 &verdict = c.verdicts[code];
    if (verdict < 0) {
        if (code == 0)
            verdict = cellHolds(c, QVariant());
        else if (column.storage() == TableColumn::Storage::Texts)
            verdict = textHolds(c, column, code);
        else
            verdict = cellHolds(c, column.distinct(code));
    }
    return verdict != 0;
}

}  // namespace

RowCondition RecordSet::condition(const Field &field, FilterCondition::Op op, const QVariant &value,
                                  bool caseInsensitive) const
{
    RowCondition c;
    c.field = field.index();
    c.type = field.type();
    c.op = op;
    const auto cell = toCell(field.type(), value);
    c.value = cell.value_or(QVariant());
    c.impossible = !cell.has_value();
    c.caseInsensitive = caseInsensitive;
    c.calculated = field.isCalculated();
    c.column = d->table && !c.calculated ? d->columnOf.at(c.field) : -1;
    if (c.column < 0)
        return c;
    const TableColumn &column = d->table->column(c.column);
    if (column.isCoded())
        c.verdicts.assign(size_t(column.distinctCount()) + 1, qint8(-1));
    if (column.storage() == TableColumn::Storage::Texts && c.value.typeId() == QMetaType::QString)
        c.textHash = TableColumn::hashOf(*static_cast<const QString *>(c.value.constData()));
    return c;
}

bool RecordSet::rowMatches(int storageIndex, std::vector<RowCondition> &conditions) const
{
    const Impl::Record &record = d->records[size_t(storageIndex)];
    for (RowCondition &c : conditions) {
        if (record.cells.isEmpty() && c.column >= 0) {
            if (!tableHolds(c, d->table->column(c.column), record.tableRow))
                return false;
            continue;
        }
        if (c.calculated)
            ensureCalculated(storageIndex);
        if (!cellHolds(c, storedCell(storageIndex, c.field)))
            return false;
    }
    return true;
}

bool RecordSet::cellsMatch(const Row &cells, std::vector<RowCondition> &conditions) const
{
    for (const RowCondition &c : conditions) {
        if (!cellHolds(c, cells.at(c.field)))
            return false;
    }
    return true;
}

}  // namespace frame
