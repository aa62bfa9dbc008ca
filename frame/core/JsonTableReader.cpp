/*
 * Turns the parsed JSON of a data packet into a PacketTable stored by column. readTable() reads
 * the field definitions, makes one column and one code dictionary per field, then walks the rows
 * and hands each cell with its reader to readTableCell(), which appends one entry or throws. The
 * table is built only after the last row, so a failure yields no partial table.
 */
#include "frame/core/JsonReader.h"

#include "frame/core/IsoDate.h"
#include "frame/core/Json.h"
#include "frame/core/TextCodes.h"

using namespace Qt::StringLiterals;
namespace dom = simdjson::dom;

namespace frame {

namespace {

// Longer texts are rarely repeated; looking them up would cost more than it saves.
constexpr size_t SharedTextLimit = 64;

}  // namespace

// One column being filled, with the codes its texts (or date texts) got so far.
struct JsonReader::ColumnReader
{
    // Refers into the field list of readTable(), which must not grow or detach while cells are
    // being read.
    const FieldDef &field;
    std::shared_ptr<TableColumn> column;
    TextCodes codes;
};

// Cells go straight from the parsed document into their columns; a text or a date is
// converted once per distinct value, not once per cell.
TablePtr JsonReader::readTable(dom::element element)
{
    const dom::object object = objectOrThrow(element, u"O pacote de dados"_s);
    QList<FieldDef> fields = readFields(object);
    const dom::array rows = arrayMember(object, "rows", u"O pacote de dados"_s);
    const int rowCount = int(rows.size());
    std::vector<ColumnReader> readers;
    readers.reserve(size_t(fields.size()));
    for (const FieldDef &field : std::as_const(fields)) {
        readers.push_back({field, std::make_shared<TableColumn>(field.type), {}});
        readers.back().column->reserve(rowCount);
    }
    qsizetype rowNo = 0;
    for (dom::element row : rows) {
        // The pointer advances in step with the cells, so rowCells() has to yield them in field
        // order and no more of them than there are fields.
        ColumnReader *reader = readers.data();
        for (dom::element cell : rowCells(row, fields, rowNo))
            readTableCell(cell, *reader++, rowNo);
        ++rowNo;
    }
    std::vector<PacketTable::ColumnPtr> columns;
    columns.reserve(readers.size());
    for (ColumnReader &reader : readers)
        columns.push_back(std::move(reader.column));
    return std::make_shared<const PacketTable>(std::move(fields), std::move(columns), rowCount);
}

void JsonReader::readTableCell(dom::element element, ColumnReader &reader, qsizetype rowNo)
{
    const dom::element_type type = element.type();
    TableColumn &column = *reader.column;
    // Tested before the field type, so null is accepted in every column.
    if (type == dom::element_type::NULL_VALUE) {
        column.appendNull();
        return;
    }
    const FieldDef &field = reader.field;
    switch (field.type) {
        case FieldType::String:
            if (type == dom::element_type::STRING) {
                const std::string_view utf8Text(element);
                checkTextSize(utf8Text, field, rowNo);
                // The size is in UTF-8 bytes, not characters: 40 times "ç" is 80 bytes and skips
                // the dictionary. Such a text gets its own entry even when it repeats.
                if (utf8Text.size() > SharedTextLimit) {
                    column.appendCode(column.addDistinct(QVariant(textOfUtf8(utf8Text))));
                    return;
                }
                quint32 code = reader.codes.find(utf8Text);
                // Code 0 means the text is new to this column. The first "SP" is converted and
                // registered; the next one only appends the code found.
                if (code == 0) {
                    code = column.addDistinct(QVariant(textOfUtf8(utf8Text)));
                    reader.codes.add(utf8Text, code);
                }
                column.appendCode(code);
                return;
            }
            break;
        case FieldType::DateTime:
            if (type == dom::element_type::STRING) {
                const std::string_view utf8Text(element);
                quint32 code = reader.codes.find(utf8Text);
                // Keyed by spelling, so a text found here has already parsed as a valid date.
                if (code == 0) {
                    const auto when = parseIsoDate(utf8Text);
                    if (!when)
                        throwBadDate(utf8Text, field, rowNo);
                    code = column.addDistinct(QVariant(*when));
                    reader.codes.add(utf8Text, code);
                }
                column.appendCode(code);
                return;
            }
            break;
        case FieldType::Double:
            if (type == dom::element_type::DOUBLE) {
                column.appendNumber(double(element));
                return;
            }
            // simdjson reports 5 as INT64 and 5.0 as DOUBLE; UINT64 appears only above the int64
            // maximum. Integers beyond 2^53 may be rounded by the conversion.
            if (type == dom::element_type::INT64) {
                column.appendNumber(double(int64_t(element)));
                return;
            }
            if (type == dom::element_type::UINT64) {
                column.appendNumber(double(uint64_t(element)));
                return;
            }
            break;
    }
    // Reached when the JSON type does not fit the field, such as a number in a String column or a
    // boolean anywhere.
    throwWrongType(field, rowNo);
}

}  // namespace frame
