/*
 * Turns values, packets and deltas into JSON by appending to one buffer, m_out, which take() hands
 * over at the end. writeValue chooses the form by kind and recurses through arrays; kinds that
 * bare JSON could not tell apart are wrapped in a one-member object such as {"$int":5}. Packets
 * and deltas carry the types once, in "fields", and their cells go out bare through writeRow and
 * writeCell. Output is strictly in order, so a JsonError thrown midway leaves the text appended so
 * far in the buffer.
 */
#include "frame/wire/JsonWriter.h"

#include "frame/wire/IsoDate.h"
#include "frame/wire/Json.h"
#include "frame/wire/NumberText.h"

#include <cmath>

namespace frame {

namespace {

const char *typeName(FieldType type)
{
    switch (type) {
        case FieldType::String:
            return "string";
        case FieldType::DateTime:
            return "datetime";
        case FieldType::Double:
            return "double";
    }
    // Reached only by a value outside the enum.
    return "string";
}

// Falls through to the plain character when c needs no escape, so c must be below 0x80: the final
// cast keeps a single byte.
void appendEscapedAscii(QByteArray &out, char16_t c)
{
    static const char hex[] = "0123456789abcdef";
    switch (c) {
        case u'"':
            out.append("\\\"", 2);
            return;
        case u'\\':
            out.append("\\\\", 2);
            return;
        case u'\n':
            out.append("\\n", 2);
            return;
        case u'\r':
            out.append("\\r", 2);
            return;
        case u'\t':
            out.append("\\t", 2);
            return;
        default:
            break;
    }
    if (c < 0x20) {
        const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
        out.append(escaped, 6);
        return;
    }
    out.append(char(c));
}

// Has no one-byte form, so cp must be 0x80 or more; writeString keeps ASCII away from it. Example:
// U+00E7 gives 0xC0 | 3 and 0x80 | 0x27, the bytes C3 A7.
void appendCodePoint(QByteArray &out, char32_t cp)
{
    char bytes[4];
    int n = 0;
    if (cp < 0x800) {
        bytes[n++] = char(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
        bytes[n++] = char(0xE0 | (cp >> 12));
        bytes[n++] = char(0x80 | ((cp >> 6) & 0x3F));
    } else {
        bytes[n++] = char(0xF0 | (cp >> 18));
        bytes[n++] = char(0x80 | ((cp >> 12) & 0x3F));
        bytes[n++] = char(0x80 | ((cp >> 6) & 0x3F));
    }
    // The low six bits end the sequence at every length, so the branches above write only the
    // bytes before them.
    bytes[n++] = char(0x80 | (cp & 0x3F));
    out.append(bytes, n);
}

}  // namespace

void JsonWriter::writeString(QStringView text)
{
    m_out.append('"');
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    while (p < end) {
        const char16_t c = *p++;
        if (c < 0x80) {
            if (c >= 0x20 && c != u'"' && c != u'\\')
                m_out.append(char(c));
            else
                appendEscapedAscii(m_out, c);
        } else if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
            // The increment consumes the low half too, so the pair goes out as one four-byte
            // sequence.
            appendCodePoint(m_out, QChar::surrogateToUcs4(c, *p++));
        } else if (QChar::isSurrogate(c)) {
            appendCodePoint(m_out, 0xFFFD);  // a lone half of a pair has no UTF-8 form
        } else {
            appendCodePoint(m_out, c);
        }
    }
    m_out.append('"');
}

void JsonWriter::writeNumber(double number)
{
    // JSON has no literal for these; checking first keeps any part of the number out of the
    // buffer.
    if (!std::isfinite(number))
        throw JsonError("Um número inválido (infinito ou indefinido) não pode ser enviado.");
    appendShortestNumber(m_out, number);
}

// Expects a valid date: writeValue and writeCell write null for an invalid one before getting
// here.
void JsonWriter::writeDate(const QDateTime &when)
{
    m_out.append('"');
    appendIsoDate(m_out, when);
    m_out.append('"');
}

// Leaves the object open: the caller writes one value and then the closing brace. The tag is not
// escaped, so it must be a plain literal.
void JsonWriter::writeTagged(const char *tag)
{
    m_out.append("{\"");
    m_out.append(tag);
    m_out.append("\":");
}

void JsonWriter::writeValue(const Value &value)
{
    switch (value.kind()) {
        case Value::Kind::Null:
            writeNull();
            break;
        case Value::Kind::String:
            writeString(value.toString());
            break;
        case Value::Kind::Double:
            writeNumber(value.toDouble());
            break;
        case Value::Kind::Int32:
            // A double 5 is written as a bare 5, so the tag is what keeps the integer distinct.
            writeTagged("$int");
            writeInteger(value.toInt32());
            m_out.append('}');
            break;
        case Value::Kind::DateTime:
            writeTagged("$date");
            // An invalid date keeps its tag and goes out as {"$date":null}, unlike a null cell in
            // a row, which is a bare null.
            if (value.toDateTime().isValid())
                writeDate(value.toDateTime());
            else
                writeNull();
            m_out.append('}');
            break;
        case Value::Kind::Packet:
            writeTagged("$packet");
            writePacket(value.toPacket());
            m_out.append('}');
            break;
        case Value::Kind::Delta:
            writeTagged("$delta");
            writeDelta(value.toDelta());
            m_out.append('}');
            break;
        case Value::Kind::Array:
            writeArray(value.toArray());
            break;
        case Value::Kind::Encoded:
            // Copied unescaped, so it must already be one complete JSON value.
            m_out.append(value.encoded());
            break;
    }
}

void JsonWriter::writeArray(const QList<Value> &items)
{
    m_out.append('[');
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            m_out.append(',');
        writeValue(items.at(i));
    }
    m_out.append(']');
}

// Writes a member, not an object: the caller has opened the brace and puts the comma before the
// next member.
void JsonWriter::writeFields(const QList<FieldDef> &fields)
{
    m_out.append("\"fields\":[");
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const FieldDef &f = fields.at(i);
        m_out.append(i > 0 ? ",{\"name\":" : "{\"name\":");
        writeString(f.name);
        m_out.append(",\"type\":\"");
        m_out.append(typeName(f.type));
        m_out.append('"');
        // A size of 0 sets no maximum, so the member is left out.
        if (f.type == FieldType::String && f.size > 0) {
            m_out.append(",\"size\":");
            writeInteger(f.size);
        }
        m_out.append('}');
    }
    m_out.append(']');
}

void JsonWriter::writeCell(const QVariant &cell, FieldType type)
{
    if (isNullCell(cell)) {
        writeNull();
        return;
    }
    switch (type) {
        case FieldType::String:
            // The type check makes the cast valid and avoids a QString copy per cell; other types
            // are converted to text.
            if (cell.typeId() == QMetaType::QString)
                writeString(*static_cast<const QString *>(cell.constData()));
            else
                writeString(cell.toString());
            break;
        case FieldType::Double:
            writeNumber(cell.toDouble());
            break;
        case FieldType::DateTime:
            writeDate(cell.toDateTime());
            break;
    }
}

void JsonWriter::writeRow(const Row &row, const QList<FieldDef> &fields)
{
    m_out.append('[');
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (i > 0)
            m_out.append(',');
        // Cells beyond the last field are written as strings; a row shorter than the fields gives
        // a shorter array, with no padding.
        writeCell(row.at(i), i < fields.size() ? fields.at(i).type : FieldType::String);
    }
    m_out.append(']');
}

void JsonWriter::writePacket(const DataPacket &packet)
{
    m_out.append('{');
    writeFields(packet.fields);
    m_out.append(",\"rows\":[");
    for (qsizetype i = 0; i < packet.rows.size(); ++i) {
        if (i > 0)
            m_out.append(',');
        writeRow(packet.rows.at(i), packet.fields);
    }
    m_out.append("]}");
}

void JsonWriter::writeDelta(const DeltaPacket &delta)
{
    // Indexed by the numeric value of ChangeOp, so the order must follow the enum's declaration.
    static const char *const ops[] = {"insert", "update", "delete"};
    m_out.append('{');
    writeFields(delta.fields);
    m_out.append(",\"changes\":[");
    for (qsizetype i = 0; i < delta.changes.size(); ++i) {
        const DeltaChange &c = delta.changes.at(i);
        m_out.append(i > 0 ? ",{\"op\":\"" : "{\"op\":\"");
        m_out.append(ops[int(c.op)]);
        m_out.append('"');
        // An insert carries only "new", a delete only "old", and an update both, old first.
        if (c.op != ChangeOp::Insert) {
            m_out.append(",\"old\":");
            writeRow(c.oldRow, delta.fields);
        }
        if (c.op != ChangeOp::Delete) {
            m_out.append(",\"new\":");
            writeRow(c.newRow, delta.fields);
        }
        m_out.append('}');
    }
    m_out.append("]}");
}

}  // namespace frame
