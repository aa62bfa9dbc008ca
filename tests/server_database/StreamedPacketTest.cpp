/*
 * Compares the bytes that server::streamedPacket writes straight from query rows with those
 * JsonWriter gives for a packet held in memory. The fixture creates table P, and a test fills it
 * or leaves it empty, queries it and passes the open rows on together with the shared kFields. The
 * expected packet is built beside the inserts from the same values, so both sides start from one
 * source. A query that lacks a requested column has to end in a DatabaseError.
 */
#include "BackendTest.h"

#include "frame/wire/Json.h"
#include "frame/wire/JsonWriter.h"
#include "server/database/StreamedPacket.h"

namespace {

using namespace Qt::StringLiterals;
using frame::FieldType;

// A packet streamed from the rows is byte for byte the packet the cells would give: the
// same fields, strings cut to their size, dates in their wire form, doubles exact.
class StreamedPacketTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // A skip or fatal assertion inside the base SetUp only returns from that function, so it
        // has to be tested here before db() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        db().execute(
            u"CREATE TABLE P (ORDEM BIGINT, CURTO VARCHAR(40), LONGO VARCHAR(600), "
            u"VALOR DOUBLE PRECISION, QUANDO TIMESTAMP)"_s);
    }

    static QByteArray dumped(const frame::DataPacket &packet)
    {
        // The reference bytes: the packet goes through the ordinary value writer, so a change to
        // the wire format moves both sides of the comparison only if the streaming code follows
        // it.
        frame::JsonWriter out;
        out.writeValue(frame::Value::fromPacket(packet));
        return out.take();
    }
};

// The order differs from the table's columns and "curto" differs in case from CURTO, so fields
// have to be found by name, ignoring case. ORDEM is selected but not listed here, so it must stay
// out of the packet. Size 5 cuts the text, while size 0 leaves the 500 characters of LONGO whole.
const QList<frame::FieldDef> kFields = {{u"curto"_s, FieldType::String, 5},
                                        {u"VALOR"_s, FieldType::Double, 0},
                                        {u"QUANDO"_s, FieldType::DateTime, 0},
                                        {u"LONGO"_s, FieldType::String, 0}};

TEST_P(StreamedPacketTest, StreamedRowsDumpAsTheirPacket)
{
    struct Row
    {
        QVariant shortText, number, when;
        QString longText;
    };
    const QString emoji = u"😀"_s;  // two UTF-16 units: a cut can fall between them
    const Row rows[] = {
        {u"abcdefgh"_s, 18.0, QDateTime(QDate(2026, 1, 1), QTime(0, 0)), u"ação"_s},
        {u"ab\"\\\n"_s, 0.1 + 0.2, QDateTime(QDate(2026, 2, 15), QTime(13, 45, 30, 250)),
         u"tab\tcontrole\u0001fim"_s},
        {QString(u"abcd"_s + emoji), 1e-7, QVariant(), u"São Paulo – "_s + emoji},
        {u"ação!é"_s, -2.5e300, QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999)), u""_s},
        {QVariant(), QVariant(), QVariant(), QString(500, u'x')},
    };
    frame::DataPacket expected;
    expected.fields = kFields;
    int order = 0;
    for (const Row &r : rows) {
        db().run(u"INSERT INTO P (ORDEM, CURTO, LONGO, VALOR, QUANDO) VALUES (?, ?, ?, ?, ?)"_s,
                 {++order, sql::Param::fromVariant(r.shortText), r.longText,
                  sql::Param::fromVariant(r.number), sql::Param::fromVariant(r.when)});
        // left(5) counts UTF-16 units: "abcd" plus the emoji is six units, so the cut keeps only
        // the first half of the pair. A null stays null here, since toString() would turn it into
        // an empty string.
        const QVariant cut = r.shortText.isNull() ? QVariant() : r.shortText.toString().left(5);
        expected.rows.append({cut, r.number, r.when, r.longText});
    }
    sql::Rows q = db().run(u"SELECT * FROM P ORDER BY ORDEM"_s);
    const frame::Value streamed = server::streamedPacket(q, kFields);
    ASSERT_TRUE(streamed.is(frame::Value::Kind::Encoded));
    EXPECT_EQ(streamed.encoded(), dumped(expected));
    // It reads back as a packet (a half of a cut pair comes back as U+FFFD, as it always has).
    const frame::Value read = frame::fromJson(streamed.encoded());
    ASSERT_TRUE(read.is(frame::Value::Kind::Packet));
    EXPECT_EQ(read.toPacket().fields, kFields);
    // Only the number of rows is compared after reading back, because the cut pair no longer
    // equals the original cell.
    EXPECT_EQ(read.toPacket().rows.size(), std::size(rows));
}

TEST_P(StreamedPacketTest, NoRowsIsAnEmptyPacketOfTheFields)
{
    sql::Rows q = db().run(u"SELECT * FROM P"_s);
    frame::DataPacket expected;
    expected.fields = kFields;
    EXPECT_EQ(server::streamedPacket(q, kFields).encoded(), dumped(expected));
}

TEST_P(StreamedPacketTest, AFieldTheQueryLacksIsADatabaseError)
{
    // QUANDO and LONGO are both missing from this query; the error names QUANDO, which comes first
    // in kFields.
    sql::Rows q = db().run(u"SELECT CURTO, VALOR FROM P"_s);
    try {
        server::streamedPacket(q, kFields);
        ADD_FAILURE() << "streamed";
    } catch (const sql::DatabaseError &e) {
        EXPECT_TRUE(e.detail().contains(u"sem a coluna QUANDO"_s)) << qPrintable(e.detail());
    }
}

INSTANTIATE_FOR_BACKENDS(StreamedPacketTest);

}  // namespace
