/*
 * Stores a column either as codes into a list of distinct values or as doubles with a null bitmap;
 * isCoded() picks the store and the other stays empty. Rows are only appended, and m_rows grows
 * with the store in use, which keeps codes, numbers and null bits aligned.
 */
#include "frame/core/TableColumn.h"

namespace frame {

QVariant TableColumn::cell(int row) const
{
    if (isCoded()) {
        const quint32 c = m_codes[size_t(row)];
        // Code 0 is kept for null, so code 3 reads index 2 of the list.
        return c == 0 ? QVariant() : m_distinct.at(qsizetype(c) - 1);
    }
    return numberIsNull(row) ? QVariant() : QVariant(m_numbers[size_t(row)]);
}

bool TableColumn::isNull(int row) const
{
    return isCoded() ? m_codes[size_t(row)] == 0 : numberIsNull(row);
}

void TableColumn::reserve(int rows)
{
    if (isCoded()) {
        m_codes.reserve(size_t(rows));
    } else {
        m_numbers.reserve(size_t(rows));
        m_nulls.reserve(size_t(rows) / 64 + 1);
    }
}

void TableColumn::appendNull()
{
    if (isCoded()) {
        appendCode(0);
        return;
    }
    appendNumber(0.0);
    // appendNumber has already counted the row, hence m_rows - 1: row 70 is bit 6 of the second
    // word.
    m_nulls.back() |= std::uint64_t(1) << ((m_rows - 1) % 64);
}

void TableColumn::appendNumber(double number)
{
    // Rows 0, 64, 128 and so on open a new word, whose zero bits mean "not null".
    if (m_rows % 64 == 0)
        m_nulls.push_back(0);
    m_numbers.push_back(number);
    ++m_rows;
}

void TableColumn::appendCode(quint32 code)
{
    m_codes.push_back(code);
    ++m_rows;
}

quint32 TableColumn::addDistinct(QVariant value)
{
    m_distinct.append(std::move(value));
    return quint32(m_distinct.size());
}

void TableColumn::appendCell(const QVariant &cell)
{
    if (isNullCell(cell))
        appendNull();
    else if (isCoded())
        appendCode(addDistinct(cell));
    else
        appendNumber(cell.toDouble());
}

}  // namespace frame
