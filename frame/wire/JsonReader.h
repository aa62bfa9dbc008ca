#pragma once

#include "frame/wire/PacketTable.h"
#include "frame/wire/Value.h"

#include <simdjson.h>

#include <string_view>
#include <unordered_map>
#include <vector>

namespace frame {

// Turns a parsed simdjson document into protocol values. One reader serves one document:
// it shares one QString among equal short texts and one QDateTime among equal dates, since
// packets repeat the same codes and flags on every row.
class JsonReader
{
public:
    Value readValue(simdjson::dom::element element);
    DataPacket readPacket(simdjson::dom::element element);
    TablePtr readTable(simdjson::dom::element element);  // straight into columns
    DeltaPacket readDelta(simdjson::dom::element element);

    // Checks the row and the column readers share; each throws JsonError with the place.
    static simdjson::dom::array rowCells(simdjson::dom::element element,
                                         const QList<FieldDef> &fields, qsizetype rowNo);
    static void checkTextSize(std::string_view text, const FieldDef &field, qsizetype rowNo)
    {
        if (field.size > 0 && text.size() > size_t(field.size))  // bytes: maybe too long
            checkCharacterCount(text, field, rowNo);
    }
    static void checkCharacterCount(std::string_view text, const FieldDef &field, qsizetype rowNo);
    [[noreturn]] static void throwBadDate(std::string_view text, const FieldDef &field,
                                          qsizetype rowNo);
    [[noreturn]] static void throwWrongType(const FieldDef &field, qsizetype rowNo);

private:
    static simdjson::dom::object objectOrThrow(simdjson::dom::element element, const QString &what);
    static simdjson::dom::array arrayMember(simdjson::dom::object object, std::string_view key,
                                            const QString &what);
    Value readObject(simdjson::dom::object object);
    Value readTaggedDate(simdjson::dom::element element);
    Value readTaggedInt(simdjson::dom::element element);
    QList<FieldDef> readFields(simdjson::dom::object object);
    FieldDef readField(simdjson::dom::element element);
    Row readRow(simdjson::dom::element element, const QList<FieldDef> &fields, qsizetype rowNo);
    QVariant readCell(simdjson::dom::element element, const FieldDef &field, qsizetype rowNo);
    QVariant readStringCell(std::string_view text, const FieldDef &field, qsizetype rowNo);
    QVariant readDateCell(std::string_view text, const FieldDef &field, qsizetype rowNo);
    const QString &text(std::string_view utf8);

    // A direct-mapped cache, not a map: a clash only costs one more QString.
    struct TextSlot
    {
        std::string_view key;
        QString text;
        bool used = false;
    };
    std::vector<TextSlot> m_texts;
    std::unordered_map<std::string_view, QVariant> m_dates;
    QString m_scratch;
};

// Parses bytes with a parser kept per thread; throws JsonError on malformed JSON.
simdjson::dom::element parseJson(QByteArrayView json);
// Gives back the calling thread's parser and buffer, which keep the size of the largest
// document parsed so far; elements from parseJson are invalid afterwards.
void releaseParseBuffers();

[[noreturn]] void throwJsonError(const QString &message);
QString textOfUtf8(std::string_view text);

}  // namespace frame
