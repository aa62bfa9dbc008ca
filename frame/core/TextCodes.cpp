/*
 * Maps texts to codes for one column. One-byte texts index an array directly; others go to a table
 * probed slot by slot from their hash, where code 0 marks a free slot, so a code passed to add
 * must not be 0.
 */
#include "frame/core/TextCodes.h"

#include <cstring>

namespace frame {

size_t utf8TextHash(std::string_view text)
{
    quint64 head = 0, tail = 0;
    const size_t n = text.size();
    // Below 16 bytes the two reads overlap: a 10-byte text gives bytes 0 to 7 and 2 to 9. Texts
    // under 8 bytes fill head alone.
    if (n >= 8) {
        std::memcpy(&head, text.data(), 8);
        std::memcpy(&tail, text.data() + n - 8, 8);
    } else if (n > 0) {
        std::memcpy(&head, text.data(), n);
    }
    const quint64 h = (head * 0x9E3779B97F4A7C15ull) ^ ((tail + n) * 0xC2B2AE3D27D4EB4Full);
    return size_t(h ^ (h >> 31));
}

quint32 TextCodes::find(std::string_view text)
{
    if (text.size() == 1)
        return m_byteCodes[static_cast<unsigned char>(text[0])];
    if (m_slots.empty())
        return 0;
    return slotFor(text)->code;
}

void TextCodes::add(std::string_view text, quint32 code)
{
    if (text.size() == 1) {
        m_byteCodes[static_cast<unsigned char>(text[0])] = code;
        return;
    }
    // At most half the slots are used, so a probe meets a free slot and ends: with 64 slots, the
    // 33rd text doubles the table.
    if ((m_used + 1) * 2 > m_slots.size())
        grow();
    Slot *slot = slotFor(text);
    if (slot->code == 0)
        ++m_used;
    *slot = {text.data(), quint32(text.size()), code};
}

// The slot holding the text, or the empty slot where it would go.
TextCodes::Slot *TextCodes::slotFor(std::string_view text)
{
    // The size starts at 64 and doubles, so it stays a power of two and size - 1 works as a mask.
    const size_t mask = m_slots.size() - 1;
    for (size_t i = utf8TextHash(text) & mask;; i = (i + 1) & mask) {
        Slot &slot = m_slots[i];
        if (slot.code == 0 ||
            (slot.size == text.size() && std::memcmp(slot.data, text.data(), text.size()) == 0))
            return &slot;
    }
}

void TextCodes::grow()
{
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 64 : old.size() * 2, Slot());
    for (const Slot &slot : old) {
        if (slot.code != 0)
            *slotFor(std::string_view(slot.data, slot.size)) = slot;
    }
}

}  // namespace frame
