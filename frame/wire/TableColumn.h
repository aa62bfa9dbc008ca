#pragma once

#include "frame/wire/Packet.h"

#include <QList>
#include <QStringView>
#include <QVariant>

#include <cstdint>
#include <string_view>
#include <vector>

namespace frame {

// The cells of one field of a loaded packet, stored by type so that no cell costs a
// QVariant of its own. Each row of a coded column holds the number of a distinct value
// (packets repeat a few codes and flags on every row), 0 for null: texts live in one
// UTF-16 arena, other values (dates) once each as a QVariant. Numbers are a plain array
// with a null mask. Filled once by a reader, then shared read-only.
class TableColumn
{
public:
    enum class Storage { Texts, Values, Numbers };

    TableColumn(FieldType type, Storage storage);
    explicit TableColumn(FieldType type) : TableColumn(type, storageFor(type)) {}
    static Storage storageFor(FieldType type);

    FieldType type() const { return m_type; }
    Storage storage() const { return m_storage; }
    bool isCoded() const { return m_storage != Storage::Numbers; }
    int rowCount() const { return m_rows; }
    QVariant cell(int row) const;
    bool isNull(int row) const;

    // Coded columns: the code of a row and the value of a code: 1 ... distinctCount() for
    // values stored once, or a short text that is its own code.
    quint32 code(int row) const { return m_codes[size_t(row)]; }
    int distinctCount() const;
    QVariant distinct(quint32 code) const;
    QStringView text(quint32 code) const  // a text of the arena, without a copy
    {
        const quint32 start = m_starts[code - 1];
        return QStringView(m_arena.data() + start, qsizetype(m_starts[code] - start));
    }
    QStringView text(quint32 code, char16_t (&room)[3]) const;  // any text; short ones in room
    quint32 textHash(quint32 code) const { return m_hashes[code - 1]; }
    static quint32 hashOf(QStringView text);  // what textHash() gives for that text

    // Texts of up to three ASCII characters (flags, states, short codes) are their own
    // code: nothing to look up while reading, nothing in the arena.
    static constexpr quint32 InlineText = 0x80000000u;
    static bool isInline(quint32 code) { return (code & InlineText) != 0; }
    static quint32 inlineCode(std::string_view utf8Text)  // 0 when the text does not fit
    {
        const size_t n = utf8Text.size();
        if (n > 3)
            return 0;
        quint32 bytes = 0;
        for (size_t i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned char>(utf8Text[i]);
            if (c >= 0x80)
                return 0;
            bytes |= quint32(c) << (8 * i);
        }
        return InlineText | quint32(n << 24) | bytes;
    }
    static quint32 inlineCode(QStringView text);

    // Filling, in row order. A new distinct value gets the next code; equal values may
    // get several.
    void reserve(int rows);
    void reserveTexts(size_t units) { m_arena.reserve(units); }  // UTF-16 units in all
    size_t textUnits() const { return m_arena.size(); }
    void appendNull();
    void appendNumber(double number)  // inline: called once per cell of a large load
    {
        if (m_rows % 64 == 0)
            m_nulls.push_back(0);
        m_numbers.push_back(number);
        ++m_rows;
    }
    void appendCode(quint32 code)
    {
        m_codes.push_back(code);
        ++m_rows;
    }
    quint32 addText(std::string_view utf8Text);
    quint32 addText(QStringView text);
    void appendText(QStringView text);  // as its own code when short, else added
    quint32 addValue(QVariant value);
    void appendCell(const QVariant &cell);        // a cell in the form of Packet.h, not shared
    void appendRowsOf(const TableColumn &other);  // every row of other, after these

private:
    bool numberIsNull(int row) const { return (m_nulls[size_t(row) / 64] >> (row % 64)) & 1u; }
    quint32 textAdded();

    FieldType m_type;
    Storage m_storage;
    int m_rows = 0;
    std::vector<quint32> m_codes;
    std::vector<char16_t> m_arena;  // texts, one after the other
    std::vector<quint32> m_starts;  // where each text starts, and where the last ends
    std::vector<quint32> m_hashes;  // per text, for lookups
    QList<QVariant> m_values;
    std::vector<double> m_numbers;
    std::vector<std::uint64_t> m_nulls;  // one bit per row of a number column
};

}  // namespace frame
