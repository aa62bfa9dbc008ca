/*
 * Turns query rows into the JSON of a packet without building a value per cell. All three public
 * functions go through writeRows(), which resolves the columns, writes the field header, then lets
 * putCell() write each cell into a ByteSink. The target decides what happens to the bytes: they
 * stay in one array, stay there with row offsets noted, or leave through the flush after enough
 * rows. Offsets count from the start of the storage, so they fit only the kept form, as a flush
 * starts the count again.
 */
#include "server/database/StreamedPacket.h"

#include "frame/wire/JsonEscape.h"
#include "frame/wire/JsonWriter.h"
#include "server/database/DatabaseError.h"
#include "server/database/Rows.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

namespace server {

namespace {

// Bytes written straight into a QByteArray's own storage, room made in large steps: a cell
// costs a few pointer writes instead of an append call per piece. With a flush, what is
// written goes on in pieces of about pieceBytes and the storage stays that small.
class ByteSink
{
public:
    // Writing starts after what the array already holds, so a header placed there beforehand is
    // kept and counted.
    explicit ByteSink(QByteArray &out, const PacketFlush *flush = nullptr, qsizetype pieceBytes = 0)
        : m_out(out), m_used(out.size()), m_flush(flush), m_pieceBytes(pieceBytes)
    {}

    // Gives a place for at least this many bytes without counting them; wrote() does that. Growing
    // may move the storage, so a pointer from an earlier call must not be used after this one.
    char *room(qsizetype bytes)
    {
        // From an empty array, a request for 10 bytes makes 4106. With 4100 of those used, another
        // 10 gives max(8212, 8206) = 8212.
        if (m_out.size() - m_used < bytes)
            m_out.resize(std::max(2 * m_out.size(), m_used + bytes + 4096));
        return m_out.data() + m_used;
    }
    void wrote(const char *end) { m_used = end - m_out.constData(); }
    qsizetype used() const { return m_used; }
    void put(QByteArrayView bytes)
    {
        char *at = room(bytes.size());
        std::memcpy(at, bytes.data(), size_t(bytes.size()));
        wrote(at + bytes.size());
    }
    // Checked only between rows, so a piece can exceed pieceBytes by part of a row, and no row is
    // split unless it alone outgrows nothing but the limit.
    void rowDone()
    {
        if (m_flush && m_used >= m_pieceBytes)
            flush();
    }
    // With a flush, the closing bytes go out as the last piece. Without one, the unused room at
    // the end is cut off so that the array holds only JSON.
    void finish()
    {
        if (m_flush)
            flush();
        else
            m_out.truncate(m_used);
    }

private:
    void flush()
    {
        (*m_flush)(QByteArrayView(m_out.constData(), m_used));
        // Only the count goes back to 0; the array keeps its size and the next rows overwrite it.
        m_used = 0;
    }

    QByteArray &m_out;
    qsizetype m_used;
    const PacketFlush *m_flush;
    qsizetype m_pieceBytes;
};

// Looks up each field once, before the row loop, and returns the column numbers in field order. A
// missing column therefore throws before any byte is written or flushed.
QVarLengthArray<int, 64> columnsOf(const sql::Rows &rows, const QList<frame::FieldDef> &fields)
{
    QVarLengthArray<int, 64> columns;
    for (const frame::FieldDef &f : fields) {
        const int index = rows.columnIndex(f.name, int(columns.size()));
        if (index < 0)
            throw sql::DatabaseError(sql::statementHead(rows.sql()) + u": sem a coluna "_s +
                                     f.name);
        columns.append(index);
    }
    return columns;
}

void putText(ByteSink &out, QByteArrayView utf8, qsizetype size)
{
    // Room for the longest possible escaped form plus two quotes, so the text can be written in
    // one go.
    char *at = out.room(frame::json::maxUtf8TextBytes(utf8) + 2);
    *at = '"';
    if (char *end = frame::json::writeUtf8Text(at + 1, utf8, size)) {
        *end++ = '"';
        out.wrote(end);
        return;
    }
    // The opening quote written above was never counted by wrote(), so put() starts over at the
    // same place.
    frame::JsonWriter malformed;  // what its QString becomes decides
    malformed.writeUtf8String(utf8, size);
    out.put(malformed.take());
}

void putNumber(ByteSink &out, double number)
{
    if (!std::isfinite(number))
        frame::JsonWriter().writeNumber(number);  // throws the writer's own refusal
    // to_chars writes the shortest text that reads back as the same double, which fits in 32
    // characters: 0.1 becomes 0.1 and 18.0 becomes 18.
    char *at = out.room(32);
    out.wrote(std::to_chars(at, at + 32, number).ptr);
}

void putCell(ByteSink &out, const sql::Rows &rows, int column, const frame::FieldDef &field)
{
    if (rows.isNull(column)) {
        out.put("null");
        return;
    }
    switch (field.type) {
        case frame::FieldType::String:
            putText(out, rows.utf8(column), field.size);
            return;
        case frame::FieldType::Double:
            putNumber(out, rows.number(column));
            return;
        case frame::FieldType::DateTime:
            if (const std::optional<sql::CivilDate> date = rows.date(column)) {
                char *at = out.room(sql::CivilDate::kLength + 2);
                *at = '"';
                std::memcpy(at + 1, date->text().data(), size_t(sql::CivilDate::kLength));
                at[sql::CivilDate::kLength + 1] = '"';
                out.wrote(at + sql::CivilDate::kLength + 2);
            } else {
                out.put("null");  // a stored text that is no date reads as an empty date
            }
            return;
    }
}

// Where the rows go: a flush, or a note of where each row begins in the kept bytes.
struct RowsTarget
{
    const PacketFlush *flush = nullptr;
    qsizetype pieceBytes = 0;
    IndexedPacket *index = nullptr;
    const std::function<void(const sql::Rows &)> *eachRow = nullptr;
};

void writeRows(sql::Rows &rows, const QList<frame::FieldDef> &fields, QByteArray &json,
               const RowsTarget &target)
{
    const QVarLengthArray<int, 64> columns = columnsOf(rows, fields);
    frame::JsonWriter head;
    head.writeRaw("{\"$packet\":{");
    head.writeFields(fields);
    head.writeRaw(",\"rows\":[");
    json = head.take();
    ByteSink out(json, target.flush, target.pieceBytes);
    if (target.index)
        target.index->rowsBegin = out.used();
    for (bool first = true; rows.next(); first = false) {
        if (target.eachRow)
            (*target.eachRow)(rows);
        out.put(first ? "[" : ",[");
        // Both "[" and ",[" end in the bracket, so one byte back is the row's start. If rowsBegin
        // is 100 and the first row is [1], that row starts at 100, the comma is at 103 and the
        // second row starts at 104.
        if (target.index)
            target.index->rowStarts.push_back(out.used() - 1);
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i > 0)
                out.put(",");
            putCell(out, rows, columns.at(i), fields.at(i));
        }
        out.put("]");
        out.rowDone();
    }
    // Taken before the closing brackets are written; with no rows it equals rowsBegin.
    if (target.index)
        target.index->rowsEnd = out.used();
    out.put("]}}");
    out.finish();
}

}  // namespace

frame::Value streamedPacket(sql::Rows &rows, const QList<frame::FieldDef> &fields)
{
    QByteArray json;
    writeRows(rows, fields, json, {});
    return frame::Value::fromEncoded(std::move(json));
}

IndexedPacket indexedPacket(sql::Rows &rows, const QList<frame::FieldDef> &fields,
                            const std::function<void(const sql::Rows &)> &eachRow)
{
    IndexedPacket packet;
    writeRows(rows, fields, packet.json, {.index = &packet, .eachRow = &eachRow});
    // Growth by doubling can leave much of the capacity unused, and truncating does not release
    // it, which matters for a packet kept in memory.
    packet.json.squeeze();
    return packet;
}

void streamPacket(sql::Rows &rows, const QList<frame::FieldDef> &fields, qsizetype pieceBytes,
                  const PacketFlush &flush)
{
    QByteArray piece;
    writeRows(rows, fields, piece, {.flush = &flush, .pieceBytes = pieceBytes});
}

}  // namespace server
