/*
 * Copies JSON bytes into a padded buffer, parses them with the thread's parser and turns the
 * elements into protocol values, recursing into lists. Null, texts, numbers and lists are written
 * plainly, while an object must be a tagged value with a single key. Elements and the reader's
 * cache keys point into the parser's memory, so one document must be read completely before the
 * same thread parses another.
 */
#include "frame/wire/JsonReader.h"

#include "frame/wire/IsoDate.h"
#include "frame/wire/Json.h"
#include "frame/wire/TextCodes.h"

#include <cstring>

using namespace Qt::StringLiterals;
namespace dom = simdjson::dom;

namespace frame {

namespace {

// Longer texts are rarely repeated; hashing them would cost more than it saves.
constexpr size_t InternLimit = 64;
// Being a power of two lets text() pick the slot with a mask instead of a division.
constexpr size_t TextSlots = 4096;  // a power of two

}  // namespace

QString textOfUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void throwJsonError(const QString &message)
{
    throw JsonError(message.toStdString());
}

namespace {

// simdjson reads a little past the end; one padded buffer per thread, grown as needed,
// saves mapping fresh pages for every large body.
struct ThreadParser
{
    dom::parser parser;
    std::vector<char> padded;
};

// Each thread has its own, so parsing needs no lock.
thread_local ThreadParser t_parser;

}  // namespace

void releaseParseBuffers()
{
    t_parser = ThreadParser();
}

dom::element parseJson(QByteArrayView json)
{
    dom::parser &parser = t_parser.parser;
    std::vector<char> &padded = t_parser.padded;
    const size_t size = size_t(json.size());
    if (padded.size() < size + simdjson::SIMDJSON_PADDING)
        padded.resize(size + simdjson::SIMDJSON_PADDING);
    // With no input the data pointer may be null, which memcpy must not be given.
    if (size > 0)
        std::memcpy(padded.data(), json.data(), size);
    // The buffer is reused, so bytes of a longer earlier document could still follow the new text.
    std::memset(padded.data() + size, 0, simdjson::SIMDJSON_PADDING);
    dom::element root;
    // The false tells simdjson not to make its own padded copy, as the padding is already there.
    const auto error = parser.parse(padded.data(), size, false).get(root);
    if (error != simdjson::SUCCESS)
        throwJsonError(u"O texto recebido não é um JSON válido (%1)."_s.arg(
            QString::fromLatin1(simdjson::error_message(error))));
    return root;
}

// The reference is good only until the next call, which may overwrite the scratch text or the
// slot.
const QString &JsonReader::text(std::string_view utf8Text)
{
    if (utf8Text.size() > InternLimit) {
        m_scratch = textOfUtf8(utf8Text);
        return m_scratch;
    }
    // Allocated on the first short text, so a document without any does not pay for the table.
    if (m_texts.empty())
        m_texts.resize(TextSlots);
    TextSlot &slot = m_texts[bytesHash(utf8Text) & (TextSlots - 1)];
    // Different texts can share a slot, so the whole key is compared; on a clash the newcomer
    // replaces the old text.
    if (!slot.used || slot.key != utf8Text) {
        slot.key = utf8Text;
        slot.text = textOfUtf8(utf8Text);
        slot.used = true;
    }
    return slot.text;
}

// Plain numbers become doubles even when written as integers; a 32-bit integer comes only from
// "$int". Booleans leave the switch and throw.
Value JsonReader::readValue(dom::element element)
{
    switch (element.type()) {
        case dom::element_type::NULL_VALUE:
            return Value();
        case dom::element_type::STRING:
            return Value(text(std::string_view(element)));
        case dom::element_type::INT64:
            return Value::fromDouble(double(int64_t(element)));
        case dom::element_type::UINT64:
            return Value::fromDouble(double(uint64_t(element)));
        case dom::element_type::DOUBLE:
            return Value::fromDouble(double(element));
        case dom::element_type::ARRAY: {
            QList<Value> items;
            for (dom::element item : dom::array(element))
                items.append(readValue(item));
            return Value::fromArray(std::move(items));
        }
        case dom::element_type::OBJECT:
            return readObject(dom::object(element));
        case dom::element_type::BOOL:
            break;
    }
    throwJsonError(u"Valores lógicos (true/false) não fazem parte do protocolo."_s);
}

Value JsonReader::readObject(dom::object object)
{
    // Must come before begin() is dereferenced below, since an empty object has no first member.
    if (object.size() != 1)
        throwJsonError(
            u"Um objeto JSON de valor deve ter uma única chave "
            "(\"$int\", \"$date\", \"$packet\" ou \"$delta\")."_s);
    const auto [key, inner] = *object.begin();
    if (key == "$int")
        return readTaggedInt(inner);
    if (key == "$date")
        return readTaggedDate(inner);
    if (key == "$packet")
        return Value::fromTable(readTable(inner));
    if (key == "$delta")
        return Value::fromDelta(readDelta(inner));
    throwJsonError(u"Marcador de valor desconhecido \"%1\"."_s.arg(textOfUtf8(key)));
}

Value JsonReader::readTaggedInt(dom::element element)
{
    int64_t number = 0;
    // Both limits are included: 2147483647 passes, 2147483648 is refused, and so is a number
    // written as 5.0.
    if (element.get(number) != simdjson::SUCCESS || number < INT32_MIN || number > INT32_MAX)
        throwJsonError(u"O valor de \"$int\" deve ser um inteiro de 32 bits."_s);
    return Value::fromInt32(qint32(number));
}

Value JsonReader::readTaggedDate(dom::element element)
{
    // Null stands for an invalid date-time; a non-text value and an unreadable date share the
    // error below.
    if (element.is_null())
        return Value::fromDateTime(QDateTime());
    std::string_view text;
    if (element.get(text) == simdjson::SUCCESS) {
        if (const auto when = parseIsoDate(text))
            return Value::fromDateTime(*when);
    }
    throwJsonError(
        u"O valor de \"$date\" deve ser null ou uma data "
        "no formato aaaa-mm-ddThh:mm:ss.zzz."_s);
}

}  // namespace frame
