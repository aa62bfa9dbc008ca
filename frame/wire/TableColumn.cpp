/*
 * Fills a column row by row and reads its cells back. Adding a distinct value and adding a row are
 * separate steps: addText() and addValue() store a value and return its code, and the row exists
 * once appendCode() receives that code. Stored codes count from 1, which leaves 0 for null, and
 * short texts travel inside the code itself. Reading goes the other way, from the row to its code
 * and from there to the value.
 */
#include "frame/wire/TableColumn.h"

#include <QStringDecoder>

#include <cstring>

namespace frame {

namespace {

bool isAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

}  // namespace

TableColumn::TableColumn(FieldType type, Storage storage) : m_type(type), m_storage(storage)
{
    // With this first entry, text c always runs from m_starts[c - 1] to m_starts[c], the first one
    // included, and textAdded() always finds a previous end.
    if (storage == Storage::Texts)
        m_starts.push_back(0);
}

TableColumn::Storage TableColumn::storageFor(FieldType type)
{
    switch (type) {
        case FieldType::String:
            return Storage::Texts;
        case FieldType::DateTime:
            return Storage::Values;
        case FieldType::Double:
            break;
    }
    return Storage::Numbers;
}

QVariant TableColumn::cell(int row) const
{
    if (!isCoded())
        return numberIsNull(row) ? QVariant() : QVariant(m_numbers[size_t(row)]);
    const quint32 c = m_codes[size_t(row)];
    return c == 0 ? QVariant() : distinct(c);
}

bool TableColumn::isNull(int row) const
{
    return isCoded() ? m_codes[size_t(row)] == 0 : numberIsNull(row);
}

// Texts kept inline are not counted, and a text added twice counts twice. A number column gives 0.
int TableColumn::distinctCount() const
{
    return m_storage == Storage::Texts ? int(m_hashes.size()) : int(m_values.size());
}

QVariant TableColumn::distinct(quint32 code) const
{
    if (m_storage != Storage::Texts)
        return m_values.at(qsizetype(code) - 1);
    // The view may point into this local buffer, so the text is copied into a QString before
    // returning.
    char16_t room[3];
    return QVariant(text(code, room).toString());
}

// For a short text the view points into room and is valid only as long as room is. Bits 24 and 25
// of the code hold the length and the low three bytes the characters, first one lowest: 0x82005053
// is "SP".
QStringView TableColumn::text(quint32 code, char16_t (&room)[3]) const
{
    if (!isInline(code))
        return text(code);
    const qsizetype n = qsizetype((code >> 24) & 3);
    for (qsizetype i = 0; i < n; ++i)
        room[i] = char16_t((code >> (8 * i)) & 0x7F);
    return QStringView(room, n);
}

// Must give the same code as the UTF-8 overload, or equal texts would differ by how they came in.
// Zero means the text does not fit; the empty text gives 0x80000000, so it is never taken for
// null.
quint32 TableColumn::inlineCode(QStringView text)
{
    const qsizetype n = text.size();
    if (n > 3)
        return 0;
    quint32 bytes = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.utf16()[i];
        if (c >= 0x80)
            return 0;
        bytes |= quint32(c) << (8 * i);
    }
    return InlineText | quint32(n << 24) | bytes;
}

// Length and the first and last four characters: constant time for any text. Lookups
// use it only to turn most texts away before comparing them whole.
quint32 TableColumn::hashOf(QStringView text)
{
    const qsizetype n = text.size();
    const char16_t *p = text.utf16();
    quint64 head = 0, tail = 0;
    // For four to seven characters the two reads overlap. Texts that differ only in between, such
    // as "ABCD1EFGH" and "ABCD2EFGH", share a hash, so equal hashes do not prove equal texts.
    if (n >= 4) {
        std::memcpy(&head, p, 8);
        std::memcpy(&tail, p + n - 4, 8);
    } else {
        for (qsizetype i = 0; i < n; ++i)
            head = (head << 16) | p[i];
    }
    quint64 h = (head ^ (quint64(n) << 48)) * 0x9E3779B97F4A7C15ull;
    h = (h ^ tail) * 0xC2B2AE3D27D4EB4Full;
    return quint32(h >> 32);
}

// The count is the total the column will hold, not the number of rows to come.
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
    // The number goes first because appendNumber() opens a new mask word when one is due and
    // advances m_rows. For row 64 it adds the second word, and the bit set is then (65 - 1) % 64 =
    // 0 of that word.
    appendNumber(0.0);
    m_nulls.back() |= std::uint64_t(1) << ((m_rows - 1) % 64);
}

// UTF-8 is never shorter than its UTF-16 form, so the arena grows by the byte count at
// most and the decoder writes straight into it.
quint32 TableColumn::addText(std::string_view utf8Text)
{
    const size_t start = m_arena.size();
    m_arena.resize(start + utf8Text.size());
    char16_t *out = m_arena.data() + start;
    if (isAscii(utf8Text)) {
        for (const char c : utf8Text)
            *out++ = char16_t(c);
    } else {
        // Each text is decoded on its own, with no state carried over, and a leading byte order
        // mark is kept as a character.
        QStringDecoder decoder(
            QStringConverter::Utf8,
            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        const QChar *end =
            decoder.appendToBuffer(reinterpret_cast<QChar *>(out),
                                   QByteArrayView(utf8Text.data(), qsizetype(utf8Text.size())));
        out = const_cast<char16_t *>(reinterpret_cast<const char16_t *>(end));
    }
    // Gives back the units not used, since textAdded() takes the arena's end as the end of the
    // text: "ação" has 6 bytes but 4 units.
    m_arena.resize(size_t(out - m_arena.data()));
    return textAdded();
}

// Does not look for an equal text already stored, so repeated long texts each get a code.
void TableColumn::appendText(QStringView text)
{
    const quint32 code = inlineCode(text);
    appendCode(code ? code : addText(text));
}

// The text must not be a view of this column's own arena, which may move while it grows.
quint32 TableColumn::addText(QStringView text)
{
    m_arena.insert(m_arena.end(), text.utf16(), text.utf16() + text.size());
    return textAdded();
}

quint32 TableColumn::textAdded()
{
    // The previous text's end is this one's start. After a first text of 4 units m_starts is {0,
    // 4} and the code returned is 1.
    const quint32 start = m_starts.back();
    m_starts.push_back(quint32(m_arena.size()));
    m_hashes.push_back(
        hashOf(QStringView(m_arena.data() + start, qsizetype(m_arena.size() - start))));
    return quint32(m_hashes.size());
}

quint32 TableColumn::addValue(QVariant value)
{
    m_values.append(std::move(value));
    return quint32(m_values.size());
}

void TableColumn::appendCell(const QVariant &cell)
{
    if (isNullCell(cell))
        appendNull();
    else if (!isCoded())
        appendNumber(cell.toDouble());
    else if (m_storage == Storage::Texts)
        appendText(QStringView(*static_cast<const QString *>(cell.constData())));
    else
        appendCode(addValue(cell));
}

}  // namespace frame
