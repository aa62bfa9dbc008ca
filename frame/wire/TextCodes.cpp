/*
 * Hashes texts and keeps the two growing tables that map a text to its code. The reference handed
 * back points into a slot, and the caller fills in the code when it is 0, before asking for
 * another text, since growth moves the slots. Table sizes are powers of two, so a mask wraps the
 * probe around, and growing before a table fills leaves a free slot to end each search.
 */
#include "frame/wire/TextCodes.h"

namespace frame {

namespace {

// Each step can be undone, so two different inputs never become equal here; it only spreads their
// bits.
quint64 finalMix(quint64 h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}

// Copies because p may be unaligned; eight bytes must be readable from it.
quint64 wordAt(const char *p)
{
    quint64 word;
    std::memcpy(&word, p, 8);
    return word;
}

}  // namespace

// Texts of one field often differ only somewhere in the middle (a number inside a
// name): short ones count every byte, longer ones their head, middle and tail.
size_t bytesHash(std::string_view bytes)
{
    const char *p = bytes.data();
    const size_t n = bytes.size();
    quint64 h = n * 0x9E3779B97F4A7C15ull;
    // The three reads need not cover everything: with 25 bytes they take 0-7, 8-15 and 17-24, so a
    // difference in byte 16 alone goes unseen and is left to the comparison in longCode().
    if (n > 24) {
        h = (h ^ wordAt(p)) * 0xC2B2AE3D27D4EB4Full;
        h = (h ^ wordAt(p + n / 2 - 4)) * 0xC2B2AE3D27D4EB4Full;
        h = (h ^ wordAt(p + n - 8)) * 0xC2B2AE3D27D4EB4Full;
        return size_t(finalMix(h));
    }
    size_t left = n;
    for (; left >= 8; p += 8, left -= 8) {
        h = (h ^ wordAt(p)) * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 29;
    }
    if (left > 0) {
        // The unused bytes stay zero. The length already in h keeps a text apart from the same
        // text with zero bytes after it.
        quint64 word = 0;
        std::memcpy(&word, p, left);
        h = (h ^ word) * 0xC2B2AE3D27D4EB4Full;
    }
    return size_t(finalMix(h));
}

quint32 &TextCodes::longCode(std::string_view text)
{
    // Runs before the search, so that the reference returned is not moved by it and an empty table
    // gets its slots. With 64 slots the table doubles once 32 are used, even if the text turns out
    // to be known.
    if ((m_longUsed + 1) * 2 > m_long.size())
        growLong();
    const quint64 hash = bytesHash(text);
    const size_t mask = m_long.size() - 1;
    for (size_t i = slotIndex(hash, m_longShift);; i = (i + 1) & mask) {
        LongSlot &slot = m_long[i];
        if (!slot.data) {
            slot = {text.data(), hash, text.size(), 0};
            ++m_longUsed;
            return slot.code;
        }
        // Hash and size are compared first, so the bytes are seldom read for a different text.
        if (slot.hash == hash && slot.size == text.size() &&
            std::memcmp(slot.data, text.data(), text.size()) == 0)
            return slot.code;
    }
}

// Called once shortCode() has found no match, so it looks for a free slot without comparing keys.
// With 64 slots, the 49th text makes the table grow.
quint32 &TextCodes::addShort(quint64 key, quint32 size)
{
    if ((m_shortUsed + 1) * 4 > m_short.size() * 3)  // small tables stay in cache
        growShort();
    const size_t mask = m_short.size() - 1;
    size_t i = slotIndex(key ^ size, m_shortShift);
    while (m_short[i].size != 0)
        i = (i + 1) & mask;
    m_short[i] = {key, size, 0};
    ++m_shortUsed;
    return m_short[i].code;
}

void TextCodes::growShort()
{
    std::vector<ShortSlot> old = std::move(m_short);
    m_short.assign(old.empty() ? 64 : old.size() * 2, ShortSlot());
    // Keeps as many high bits as the index needs: 64 slots give a shift of 58, so an index from 0
    // to 63.
    m_shortShift = 64 - std::countr_zero(m_short.size());
    const size_t mask = m_short.size() - 1;
    for (const ShortSlot &slot : old) {
        if (slot.size == 0)
            continue;
        size_t i = slotIndex(slot.key ^ slot.size, m_shortShift);
        while (m_short[i].size != 0)
            i = (i + 1) & mask;
        m_short[i] = slot;
    }
}

void TextCodes::growLong()
{
    std::vector<LongSlot> old = std::move(m_long);
    m_long.assign(old.empty() ? 64 : old.size() * 2, LongSlot());
    m_longShift = 64 - std::countr_zero(m_long.size());
    const size_t mask = m_long.size() - 1;
    for (const LongSlot &slot : old) {
        if (!slot.data)
            continue;
        // The stored hash is used again, so no text is read while growing. The old entries are all
        // different, so none needs comparing.
        size_t i = slotIndex(slot.hash, m_longShift);
        while (m_long[i].data)
            i = (i + 1) & mask;
        m_long[i] = slot;
    }
}

}  // namespace frame
