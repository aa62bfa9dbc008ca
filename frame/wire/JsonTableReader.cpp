#include "frame/wire/JsonReader.h"

#include "frame/wire/IsoDate.h"
#include "frame/wire/Json.h"
#include "frame/wire/TextCodes.h"

using namespace Qt::StringLiterals;
namespace dom = simdjson::dom;

namespace frame {

namespace {

// Longer texts are rarely repeated; looking them up would cost more than it saves.
constexpr size_t SharedTextLimit = 128;
// A column whose first rows hold hardly a repeated text (product codes and names) keeps
// the rest as they come: a lookup in a table of thousands of texts waits on memory, and
// lookups of the loaded rows gain nothing from codes that never repeat.
constexpr qsizetype SharingTrial = 1024;
constexpr size_t ShortText = 8;  // texts up to this many bytes are found by their bytes

// One column being filled, with the codes its texts (or date texts) got so far. A text or
// a date is converted once per distinct value, not once per cell.
class ColumnFiller
{
public:
    ColumnFiller(const FieldDef &field, int rowCount)
        : m_type(field.type),
          m_maxSize(field.size),
          m_column(std::make_shared<TableColumn>(field.type)),
          m_out(m_column.get()),
          m_field(field),
          m_rowCount(rowCount)
    {
        m_out->reserve(rowCount);
    }

    void read(dom::element element, qsizetype rowNo);
    // After the first rows: keeps sharing texts unless nearly all were new. Where they
    // were, the texts so far tell how much room the rest will take.
    void reviewSharing()
    {
        m_sharing =
            m_type != FieldType::String || m_out->distinctCount() * 10 < m_out->rowCount() * 9;
        if (!m_sharing)
            m_out->reserveTexts(m_out->textUnits() * size_t(m_rowCount) * 9 /
                                (size_t(m_out->rowCount()) * 8));
    }
    PacketTable::ColumnPtr take() { return std::move(m_column); }

private:
    void readText(std::string_view utf8Text, qsizetype rowNo);
    void readDate(std::string_view utf8Text, qsizetype rowNo);

    // What every cell reads comes first.
    FieldType m_type;
    int m_maxSize;
    bool m_sharing = true;
    std::shared_ptr<TableColumn> m_column;
    TableColumn *m_out;
    std::string_view m_lastText;
    quint32 m_lastCode = 0;
    TextCodes m_codes;
    const FieldDef &m_field;
    int m_rowCount;
};

void ColumnFiller::read(dom::element element, qsizetype rowNo)
{
    const dom::element_type type = element.type();
    if (type == dom::element_type::NULL_VALUE) {
        m_out->appendNull();
        return;
    }
    switch (m_type) {
        case FieldType::String:
            if (type == dom::element_type::STRING)
                return readText(std::string_view(element), rowNo);
            break;
        case FieldType::DateTime:
            if (type == dom::element_type::STRING)
                return readDate(std::string_view(element), rowNo);
            break;
        case FieldType::Double:
            if (type == dom::element_type::DOUBLE)
                return m_out->appendNumber(double(element));
            if (type == dom::element_type::INT64)
                return m_out->appendNumber(double(int64_t(element)));
            if (type == dom::element_type::UINT64)
                return m_out->appendNumber(double(uint64_t(element)));
            break;
    }
    JsonReader::throwWrongType(m_field, rowNo);
}

void ColumnFiller::readText(std::string_view utf8Text, qsizetype rowNo)
{
    if (m_maxSize > 0 && utf8Text.size() > size_t(m_maxSize))  // bytes: maybe too long
        JsonReader::checkCharacterCount(utf8Text, m_field, rowNo);
    if (const quint32 code = TableColumn::inlineCode(utf8Text)) {
        m_out->appendCode(code);
        return;
    }
    if (!m_sharing || utf8Text.size() > SharedTextLimit) {
        m_out->appendCode(m_out->addText(utf8Text));
        return;
    }
    // Packets sort by their keys, so a long key often repeats the one above it: that
    // spares hashing it whole.
    if (utf8Text.size() > ShortText && utf8Text == m_lastText) {
        m_out->appendCode(m_lastCode);
        return;
    }
    quint32 &code = m_codes.codeOf(utf8Text);
    if (code == 0)
        code = m_out->addText(utf8Text);
    m_lastText = utf8Text;
    m_lastCode = code;
    m_out->appendCode(code);
}

void ColumnFiller::readDate(std::string_view utf8Text, qsizetype rowNo)
{
    quint32 &code = m_codes.codeOf(utf8Text);
    if (code == 0) {
        const auto when = parseIsoDate(utf8Text);
        if (!when)
            JsonReader::throwBadDate(utf8Text, m_field, rowNo);
        code = m_out->addValue(QVariant(*when));
    }
    m_out->appendCode(code);
}

}  // namespace

// Cells go straight from the parsed document into their columns.
TablePtr JsonReader::readTable(dom::element element)
{
    const dom::object object = objectOrThrow(element, u"O pacote de dados"_s);
    QList<FieldDef> fields = readFields(object);
    const dom::array rows = arrayMember(object, "rows", u"O pacote de dados"_s);
    const int rowCount = int(rows.size());
    std::vector<ColumnFiller> fillers;
    fillers.reserve(size_t(fields.size()));
    for (const FieldDef &field : std::as_const(fields))
        fillers.emplace_back(field, rowCount);
    qsizetype rowNo = 0;
    for (dom::element row : rows) {
        ColumnFiller *filler = fillers.data();
        for (dom::element cell : rowCells(row, fields, rowNo))
            (filler++)->read(cell, rowNo);
        if (++rowNo == SharingTrial) {
            for (ColumnFiller &f : fillers)
                f.reviewSharing();
        }
    }
    std::vector<PacketTable::ColumnPtr> columns;
    columns.reserve(fillers.size());
    for (ColumnFiller &filler : fillers)
        columns.push_back(filler.take());
    return std::make_shared<const PacketTable>(std::move(fields), std::move(columns), rowCount);
}

}  // namespace frame
