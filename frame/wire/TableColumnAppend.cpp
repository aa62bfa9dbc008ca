// A column followed by the rows of another: what a record set does when a list arrives in
// pages. Distinct values of the other column are added once each, so the cost is a code
// per row, not a value.
#include "frame/wire/TableColumn.h"

namespace frame {

void TableColumn::appendRowsOf(const TableColumn &other)
{
    reserve(m_rows + other.rowCount());
    if (other.storage() != m_storage || other.type() != m_type) {
        for (int r = 0; r < other.rowCount(); ++r)
            appendCell(other.cell(r));
        return;
    }
    if (!isCoded()) {
        for (int r = 0; r < other.rowCount(); ++r) {
            if (other.numberIsNull(r))
                appendNull();
            else
                appendNumber(other.m_numbers[size_t(r)]);
        }
        return;
    }
    std::vector<quint32> codeHere(size_t(other.distinctCount()) + 1, 0);
    for (int r = 0; r < other.rowCount(); ++r) {
        const quint32 code = other.code(r);
        if (code == 0 || isInline(code)) {
            appendCode(code);
            continue;
        }
        quint32 &mine = codeHere[code];
        if (mine == 0)
            mine = m_storage == Storage::Texts ? addText(other.text(code))
                                               : addValue(other.distinct(code));
        appendCode(mine);
    }
}

}  // namespace frame
