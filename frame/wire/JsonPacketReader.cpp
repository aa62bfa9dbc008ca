/*
 * Reads packets and change packets out of a parsed document. Field definitions come first, because
 * the number of cells in a row and the type and length of each cell are checked against them.
 * Change rows are read cell by cell here, while whole packets go through readTable. A null cell
 * fits any field; other mismatches throw JsonError, and the first one ends the reading.
 */
#include "frame/wire/JsonReader.h"

#include "frame/wire/IsoDate.h"
#include "frame/wire/Json.h"

using namespace Qt::StringLiterals;
namespace dom = simdjson::dom;

namespace frame {

namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts
// once. A character outside the basic plane also counts once, though a QString holds it as two
// units.
qsizetype codePointCount(std::string_view text)
{
    qsizetype count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// Gives the start of a sentence that the callers complete. Rows are numbered from 0 in the code
// and from 1 in the message.
QString cellPlace(qsizetype rowNo, const FieldDef &field)
{
    return u"A linha %1 do pacote, no campo \"%2\","_s.arg(rowNo + 1).arg(field.name);
}

dom::element changeRow(dom::object change, std::string_view key, qsizetype n)
{
    dom::element row;
    if (change.at_key(key).get(row) != simdjson::SUCCESS)
        throwJsonError(u"A alteração %1 não tem a linha \"%2\"."_s.arg(n + 1).arg(textOfUtf8(key)));
    return row;
}

}  // namespace

dom::object JsonReader::objectOrThrow(dom::element element, const QString &what)
{
    dom::object object;
    if (element.get(object) != simdjson::SUCCESS)
        throwJsonError(u"%1 deve ser um objeto JSON."_s.arg(what));
    return object;
}

dom::array JsonReader::arrayMember(dom::object object, std::string_view key, const QString &what)
{
    dom::array array;
    if (object.at_key(key).get(array) != simdjson::SUCCESS)
        throwJsonError(u"%1 não tem a lista \"%2\"."_s.arg(what, textOfUtf8(key)));
    return array;
}

FieldDef JsonReader::readField(dom::element element)
{
    const dom::object object = objectOrThrow(element, u"Cada campo do pacote"_s);
    FieldDef def;
    std::string_view name, type;
    if (object.at_key("name").get(name) != simdjson::SUCCESS || name.empty())
        throwJsonError(u"Um campo do pacote não tem nome."_s);
    def.name = textOfUtf8(name);
    // A missing or non-text type becomes an empty one, so it ends in the same error as an unknown
    // type.
    if (object.at_key("type").get(type) != simdjson::SUCCESS)
        type = {};
    if (type == "string")
        def.type = FieldType::String;
    else if (type == "datetime")
        def.type = FieldType::DateTime;
    else if (type == "double")
        def.type = FieldType::Double;
    else
        throwJsonError(
            u"O campo \"%1\" tem o tipo desconhecido \"%2\"."_s.arg(def.name, textOfUtf8(type)));
    // The size is optional: when absent it stays 0, which checkTextSize takes as no limit. When
    // present, even as null, it must be an integer from 0 to INT32_MAX, so the cast to int below
    // loses nothing.
    int64_t size = 0;
    const auto sizeResult = object.at_key("size");
    if (sizeResult.error() == simdjson::SUCCESS &&
        (sizeResult.get(size) != simdjson::SUCCESS || size < 0 || size > INT32_MAX))
        throwJsonError(u"O tamanho do campo \"%1\" deve ser um inteiro positivo."_s.arg(def.name));
    def.size = int(size);
    return def;
}

QList<FieldDef> JsonReader::readFields(dom::object object)
{
    QList<FieldDef> fields;
    for (dom::element element : arrayMember(object, "fields", u"O pacote"_s))
        fields.append(readField(element));
    return fields;
}

// The exact check behind checkTextSize, which compares bytes first because a text never has more
// characters than bytes. With size 3, "não" has 4 bytes and is counted here, but its 3 characters
// pass.
void JsonReader::checkCharacterCount(std::string_view utf8Text, const FieldDef &field,
                                     qsizetype rowNo)
{
    const qsizetype length = codePointCount(utf8Text);
    if (length > field.size)
        throwJsonError(u"%1 tem %2 caracteres; o máximo é %3."_s.arg(cellPlace(rowNo, field))
                           .arg(length)
                           .arg(field.size));
}

void JsonReader::throwBadDate(std::string_view utf8Text, const FieldDef &field, qsizetype rowNo)
{
    throwJsonError(
        u"%1 tem a data inválida \"%2\"."_s.arg(cellPlace(rowNo, field), textOfUtf8(utf8Text)));
}

void JsonReader::throwWrongType(const FieldDef &field, qsizetype rowNo)
{
    throwJsonError(u"%1 deveria ter um valor do tipo %2."_s.arg(cellPlace(rowNo, field),
                                                                fieldTypeName(field.type)));
}

// The length is checked before the text is converted or cached. The QVariant takes its own
// QString, since the one text() refers to may be replaced by the next call.
QVariant JsonReader::readStringCell(std::string_view utf8Text, const FieldDef &field,
                                    qsizetype rowNo)
{
    checkTextSize(utf8Text, field, rowNo);
    return QVariant(text(utf8Text));
}

QVariant JsonReader::readDateCell(std::string_view utf8Text, const FieldDef &field, qsizetype rowNo)
{
    // One lookup both finds a known date and reserves the place for a new one. The key is a view
    // into the parsed document, so the map must not be used after that document is gone.
    auto [it, inserted] = m_dates.try_emplace(utf8Text);
    if (inserted) {
        const auto when = parseIsoDate(utf8Text);
        if (!when) {
            // Without this, the empty placeholder would stay, and a later equal text would be
            // returned as a null cell instead of an error.
            m_dates.erase(it);
            throwBadDate(utf8Text, field, rowNo);
        }
        it->second = QVariant(*when);
    }
    return it->second;
}

QVariant JsonReader::readCell(dom::element element, const FieldDef &field, qsizetype rowNo)
{
    const dom::element_type type = element.type();
    // Null is accepted before the field type is looked at, and becomes an invalid QVariant.
    if (type == dom::element_type::NULL_VALUE)
        return QVariant();
    switch (field.type) {
        case FieldType::String:
            if (type == dom::element_type::STRING)
                return readStringCell(std::string_view(element), field, rowNo);
            break;
        case FieldType::DateTime:
            if (type == dom::element_type::STRING)
                return readDateCell(std::string_view(element), field, rowNo);
            break;
        // simdjson types a number by how it is written: 5 is INT64, 5.0 is DOUBLE, and integers
        // above the int64 range are UINT64. All become double, so integers beyond 2^53 may be
        // rounded.
        case FieldType::Double:
            if (type == dom::element_type::DOUBLE)
                return QVariant(double(element));
            if (type == dom::element_type::INT64)
                return QVariant(double(int64_t(element)));
            if (type == dom::element_type::UINT64)
                return QVariant(double(uint64_t(element)));
            break;
    }
    // Reached by each case whose JSON type did not fit; the call does not return, so no return
    // value is needed.
    throwWrongType(field, rowNo);
}

dom::array JsonReader::rowCells(dom::element element, const QList<FieldDef> &fields,
                                qsizetype rowNo)
{
    dom::array cells;
    if (element.get(cells) != simdjson::SUCCESS)
        throwJsonError(u"A linha %1 do pacote não é uma lista de valores."_s.arg(rowNo + 1));
    if (cells.size() != size_t(fields.size()))
        throwJsonError(
            u"A linha %1 do pacote tem %2 valores, mas o pacote tem %3 campos."_s.arg(rowNo + 1)
                .arg(cells.size())
                .arg(fields.size()));
    return cells;
}

Row JsonReader::readRow(dom::element element, const QList<FieldDef> &fields, qsizetype rowNo)
{
    const dom::array cells = rowCells(element, fields, rowNo);
    // Sized up front and filled by index. rowCells has already matched the cell count to the
    // fields, so column stays inside both lists.
    Row row(fields.size());
    QVariant *out = row.data();
    qsizetype column = 0;
    for (dom::element cell : cells) {
        out[column] = readCell(cell, fields.at(column), rowNo);
        ++column;
    }
    return row;
}

DataPacket JsonReader::readPacket(dom::element element)
{
    // Reads by column and then converts to rows, so both forms accept and refuse the same input.
    return readTable(element)->toPacket();
}

DeltaPacket JsonReader::readDelta(dom::element element)
{
    const dom::object object = objectOrThrow(element, u"O pacote de alterações"_s);
    DeltaPacket delta;
    // Read before the changes, wherever "fields" stands in the object, because the rows are
    // checked against it.
    delta.fields = readFields(object);
    qsizetype n = 0;
    for (dom::element entry : arrayMember(object, "changes", u"O pacote de alterações"_s)) {
        const dom::object change = objectOrThrow(entry, u"Cada alteração"_s);
        std::string_view op;
        DeltaChange c;
        if (change.at_key("op").get(op) != simdjson::SUCCESS)
            op = {};
        if (op == "insert")
            c.op = ChangeOp::Insert;
        else if (op == "update")
            c.op = ChangeOp::Update;
        else if (op == "delete")
            c.op = ChangeOp::Delete;
        else
            throwJsonError(u"A alteração %1 tem a operação desconhecida \"%2\"."_s.arg(n + 1).arg(
                textOfUtf8(op)));
        // An update needs both rows, an insert only "new" and a delete only "old". A row the
        // operation does not need is ignored, even if present. The change index n also serves as
        // the row number in cell errors.
        if (c.op != ChangeOp::Insert)
            c.oldRow = readRow(changeRow(change, "old", n), delta.fields, n);
        if (c.op != ChangeOp::Delete)
            c.newRow = readRow(changeRow(change, "new", n), delta.fields, n);
        delta.changes.append(std::move(c));
        ++n;
    }
    return delta;
}

}  // namespace frame
