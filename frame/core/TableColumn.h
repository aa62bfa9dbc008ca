#pragma once

#include "frame/core/Packet.h"

#include <QList>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace frame {

// The cells of one field of a loaded packet, stored by type so that no cell costs a
// QVariant of its own. Texts and dates are coded: each row holds the number of a distinct
// value (packets repeat a few codes and flags on every row), 0 for null. Numbers are a
// plain array with a null mask. Filled once by a reader, then shared read-only.
class TableColumn
{
public:
    // Numbers are coded too when `coded` is set: rows handed in by a caller may hold cells
    // of another type, and those must come back as they were.
    explicit TableColumn(FieldType type, bool coded = false)
        : m_type(type), m_coded(coded || type != FieldType::Double)
    {}

    FieldType type() const { return m_type; }
    bool isCoded() const { return m_coded; }
    int rowCount() const { return m_rows; }
    QVariant cell(int row) const;
    bool isNull(int row) const;

    // Coded columns: the code of a row and the value of a code (1 ... distinctCount()).
    quint32 code(int row) const { return m_codes[size_t(row)]; }
    const QVariant &distinct(quint32 code) const { return m_distinct.at(qsizetype(code) - 1); }
    int distinctCount() const { return int(m_distinct.size()); }

    // Filling, in row order.
    void reserve(int rows);
    void appendNull();
    void appendNumber(double number);
    void appendCode(quint32 code);
    quint32 addDistinct(QVariant value);    // the new value's code; equal values may repeat
    void appendCell(const QVariant &cell);  // a cell in the form of Packet.h, not shared

private:
    bool numberIsNull(int row) const { return (m_nulls[size_t(row) / 64] >> (row % 64)) & 1u; }

    FieldType m_type;
    bool m_coded;
    int m_rows = 0;
    std::vector<quint32> m_codes;
    QList<QVariant> m_distinct;
    std::vector<double> m_numbers;
    std::vector<std::uint64_t> m_nulls;  // one bit per row of a number column
};

}  // namespace frame
