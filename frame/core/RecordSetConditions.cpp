/*
 * Tests rows against filter and locate conditions. condition() resolves a field, operator and
 * value into a RowCondition once per scan; firstVisibleMatch() and storedMatches() then run a list
 * of them over the rows, and a row matches when every condition holds. A row without cells of its
 * own is read straight from the loaded table's columns, by code where the column is coded, while
 * other rows and the buffer being posted go through cellHolds(). A scan writes its verdicts into
 * the conditions, and these point into the loaded table, so a list must not outlive that table.
 */
#include "frame/core/RecordSet.h"

#include "frame/core/FieldValue.h"
#include "frame/core/RecordSetImpl.h"

#include <algorithm>

namespace frame {

namespace {

using Op = FilterCondition::Op;

// The order is that of the cell against the value, cell on the left: cell 3 with Less 5 gives a
// negative order, so it holds.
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
    // The null tests come first because they do not look at the value, so an impossible one cannot
    // make them fail.
    if (c.op == Op::IsNull || c.op == Op::NotNull)
        return cellNull == (c.op == Op::IsNull);
    // A value with no form in the field's type fails every remaining operator, NotEqual included.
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
bool textHolds(const RowCondition &c, QStringView text)
{
    if (c.op == Op::IsNull || c.op == Op::NotNull)
        return c.op == Op::NotNull;
    if (c.impossible)
        return false;
    if (isNullCell(c.value))
        return c.op == Op::NotEqual;
    // The cast is unchecked, so a non-null value must already be a QString, the cell form of a
    // text field.
    const QString &value = *static_cast<const QString *>(c.value.constData());
    const Qt::CaseSensitivity cs = c.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (c.op == Op::Equal || c.op == Op::NotEqual) {
        // Simple case folding keeps lengths, so differing lengths never match.
        const bool same = text.size() == value.size() && text.compare(value, cs) == 0;
        return same == (c.op == Op::Equal);
    }
    return orderHolds(c.op, text.compare(value, cs));
}

// Equality of exact texts, told by codes or hashes where they settle it.
bool isExactEquality(const RowCondition &c)
{
    return !c.caseInsensitive && (c.op == Op::Equal || c.op == Op::NotEqual) && !c.impossible &&
           !isNullCell(c.value);
}

bool textCodeHolds(const RowCondition &c, const TableColumn &column, quint32 code)
{
    if (TableColumn::isInline(code)) {
        // An inline code is the text itself, so comparing codes compares texts. inlineValue is 0
        // for a value too long to have such a code, and callers pass no code 0 here, so that value
        // equals no inline text.
        if (c.exactText)
            return (code == c.inlineValue) == (c.op == Op::Equal);
        // The text is unpacked into room, which has to stay in scope until textHolds() has read
        // the view.
        char16_t room[3];
        return textHolds(c, column.text(code, room));
    }
    // Differing hashes prove the texts differ. Equal hashes may be a collision, so that case goes
    // on to the full comparison.
    if (c.exactText && column.textHash(code) != c.textHash)
        return c.op == Op::NotEqual;
    return textHolds(c, column.text(code));
}

// A coded column's row is decided by its code, each code once.
bool tableHolds(RowCondition &c, const TableColumn &column, int row)
{
    if (!column.isCoded())
        return cellHolds(c, column.cell(row));
    const quint32 code = column.code(row);
    const bool texts = column.storage() == TableColumn::Storage::Texts;
    // An inline code is not an index into the verdicts, so it is decided before the lookup below.
    if (texts && code != 0 && (TableColumn::isInline(code) || c.verdicts.empty()))
        return textCodeHolds(c, column, code);
    qint8 &verdict = c.verdicts[code];
    if (verdict < 0) {
        if (code == 0)
            verdict = cellHolds(c, QVariant());
        else if (texts)
            verdict = textCodeHolds(c, column, code);
        else
            verdict = cellHolds(c, column.distinct(code));
    }
    return verdict != 0;
}

// Every condition must have its tableColumn set, and the row must be a valid table row. An empty
// list matches.
bool tableRowMatches(std::vector<RowCondition> &conditions, int row)
{
    for (RowCondition &c : conditions) {
        if (!tableHolds(c, *c.tableColumn, row))
            return false;
    }
    return true;
}

}  // namespace

RowCondition RecordSet::condition(const Field &field, FilterCondition::Op op, const QVariant &value,
                                  bool caseInsensitive) const
{
    RowCondition c;
    c.field = field.index();
    c.type = field.type();
    c.op = op;
    // A value that cannot be converted yields no cell at all, which is kept apart from a null
    // cell: the first sets impossible, the second is a legitimate value to compare with.
    const auto cell = toCell(field.type(), value);
    c.value = cell.value_or(QVariant());
    c.impossible = !cell.has_value();
    c.caseInsensitive = caseInsensitive;
    c.calculated = field.isCalculated();
    // Calculated fields and fields the table lacks stay at -1. Their tableColumn remains null,
    // which sends the scan through storedCell() instead of the table.
    c.column = d->table && !c.calculated ? d->columnOf.at(c.field) : -1;
    if (c.column < 0)
        return c;
    const TableColumn &column = d->table->column(c.column);
    c.tableColumn = &column;
    const bool texts = column.storage() == TableColumn::Storage::Texts;
    if (texts && c.value.typeId() == QMetaType::QString) {
        const QString &text = *static_cast<const QString *>(c.value.constData());
        c.textHash = TableColumn::hashOf(text);
        c.inlineValue = TableColumn::inlineCode(QStringView(text));
        // isExactEquality() reads the operator, the case flag, impossible and the value, so all of
        // them have to be set by now.
        c.exactText = isExactEquality(c);
    }
    // Exact texts are told apart by their hashes as fast as by a remembered verdict.
    if (column.isCoded() && !c.exactText)
        c.verdicts.assign(size_t(column.distinctCount()) + 1, qint8(-1));
    return c;
}

// Rows that read from the table are decided there, without a call per row.
int RecordSet::firstVisibleMatch(std::vector<RowCondition> &conditions) const
{
    const bool byTable = std::all_of(conditions.begin(), conditions.end(),
                                     [](const RowCondition &c) { return c.tableColumn; });
    const int count = d->visibleCount(m_filtered);
    for (int row = 0; row < count; ++row) {
        const int storage = d->storageAt(row, m_filtered);
        const Impl::Record &record = d->records[size_t(storage)];
        // tableRow is used only for rows without cells. An inserted row has tableRow -1 but gets
        // cells at once, so it takes the other branch.
        if (byTable && !record.hasCells() ? tableRowMatches(conditions, record.tableRow)
                                          : rowMatches(storage, conditions))
            return row;
    }
    return -1;
}

QList<int> RecordSet::storedMatches(std::vector<RowCondition> &conditions) const
{
    const bool byTable = std::all_of(conditions.begin(), conditions.end(),
                                     [](const RowCondition &c) { return c.tableColumn; });
    QList<int> rows;
    for (int i = 0; i < int(d->records.size()); ++i) {
        const Impl::Record &record = d->records[size_t(i)];
        // A pending row is taken whatever its values, so a row being inserted stays visible under
        // a filter. Indices are appended in ascending order, and the binary searches over
        // d->visible rely on that.
        if (record.pending ||
            (byTable && !record.hasCells() ? tableRowMatches(conditions, record.tableRow)
                                           : rowMatches(i, conditions)))
            rows.append(i);
    }
    return rows;
}

bool RecordSet::rowMatches(int storageIndex, std::vector<RowCondition> &conditions) const
{
    const Impl::Record &record = d->records[size_t(storageIndex)];
    for (RowCondition &c : conditions) {
        // Asked again for each condition, because calculating a field below can give the row cells
        // of its own, and later conditions must then read those.
        if (c.tableColumn && !record.hasCells()) {
            if (!tableHolds(c, *c.tableColumn, record.tableRow))
                return false;
            continue;
        }
        // The calculated value has to be filled in before storedCell() reads it.
        if (c.calculated)
            ensureCalculated(storageIndex);
        if (!cellHolds(c, storedCell(storageIndex, c.field)))
            return false;
    }
    return true;
}

// Tests loose cells in field order, such as the buffer in post(), which belong to no stored row
// yet. It compares values directly and leaves the verdicts alone, so the conditions can stay
// const.
bool RecordSet::cellsMatch(const Row &cells, std::vector<RowCondition> &conditions) const
{
    for (const RowCondition &c : conditions) {
        if (!cellHolds(c, cells.at(c.field)))
            return false;
    }
    return true;
}

}  // namespace frame
