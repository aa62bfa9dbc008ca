#pragma once

#include <QtGlobal>

#include <array>
#include <string_view>
#include <vector>

namespace frame {

// Mixes the length and the first and last eight bytes: constant time whatever the length,
// and codes of one field differ in those places.
size_t utf8TextHash(std::string_view text);

// The code already given to a text while one column is read, keyed by the text's bytes in
// the parsed document (which outlive the reading). Open addressing, so a lookup of a
// repeated code is a hash and one comparison; one-byte texts take a table of their own.
class TextCodes
{
public:
    // 0 when the text has no code yet.
    quint32 find(std::string_view text);
    void add(std::string_view text, quint32 code);

private:
    struct Slot
    {
        const char *data = nullptr;
        quint32 size = 0;
        quint32 code = 0;
    };
    Slot *slotFor(std::string_view text);
    void grow();

    std::array<quint32, 256> m_byteCodes{};
    std::vector<Slot> m_slots;
    size_t m_used = 0;
};

}  // namespace frame
