#pragma once

#include <QtGlobal>

#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#include <vector>

namespace frame {

// A hash of a run of bytes (a UTF-8 text), for the tables that share equal texts.
size_t bytesHash(std::string_view bytes);

// The code already given to a text while one column is read, keyed by the text's bytes in
// the parsed document (which outlive the reading). Open addressing; codes of up to eight
// bytes (most of a packet) are their own key, compared as one integer in slots small
// enough to stay in cache, one-byte codes take a table of their own. Inline: it runs once
// per cell of a large load.
class TextCodes
{
public:
    // The code of `text`, to be set by the caller when it is 0 (a text not seen yet).
    quint32 &codeOf(std::string_view text)
    {
        const size_t n = text.size();
        if (n <= 1)
            return n == 0 ? m_emptyCode : m_byteCodes[static_cast<unsigned char>(text[0])];
        if (n <= ShortText)
            return shortCode(packed(text), quint32(n));
        return longCode(text);
    }

private:
    static constexpr size_t ShortText = 8;
    struct ShortSlot
    {
        quint64 key = 0;
        quint32 size = 0;  // 0: free
        quint32 code = 0;
    };
    struct LongSlot
    {
        const char *data = nullptr;  // null: free
        quint64 hash = 0;
        size_t size = 0;
        quint32 code = 0;
    };

    // Two to eight bytes as one integer: two overlapping reads cover every byte, and with
    // the length beside it the integer tells the text apart from any other.
    static quint64 packed(std::string_view text)
    {
        const char *p = text.data();
        const size_t n = text.size();
        if (n >= 4) {
            quint32 head, tail;
            std::memcpy(&head, p, 4);
            std::memcpy(&tail, p + n - 4, 4);
            return head | (quint64(tail) << 32);
        }
        quint16 head;
        std::memcpy(&head, p, 2);
        return head | (quint64(static_cast<unsigned char>(p[n - 1])) << 16);
    }
    // The multiplication's high bits depend on every bit of the key.
    static size_t slotIndex(quint64 key, int shift)
    {
        return size_t((key * 0x9E3779B97F4A7C15ull) >> shift);
    }

    quint32 &shortCode(quint64 key, quint32 size)
    {
        if (!m_short.empty()) {
            const size_t mask = m_short.size() - 1;
            for (size_t i = slotIndex(key ^ size, m_shortShift);; i = (i + 1) & mask) {
                ShortSlot &slot = m_short[i];
                if (slot.key == key && slot.size == size)
                    return slot.code;
                if (slot.size == 0)
                    break;
            }
        }
        return addShort(key, size);
    }
    quint32 &addShort(quint64 key, quint32 size);
    quint32 &longCode(std::string_view text);
    void growShort();
    void growLong();

    // What every lookup reads comes first, so it shares cache lines with its owner's.
    std::vector<ShortSlot> m_short;
    int m_shortShift = 64;
    size_t m_shortUsed = 0;
    std::vector<LongSlot> m_long;
    int m_longShift = 64;
    size_t m_longUsed = 0;
    quint32 m_emptyCode = 0;
    std::array<quint32, 256> m_byteCodes{};
};

}  // namespace frame
