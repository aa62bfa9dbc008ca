/*
 * Checks the JSON form of single protocol values, from null and text to packets, deltas and nested
 * arrays. Null, text, doubles and arrays use plain JSON, while the other kinds travel in an object
 * with one tag such as $int or $date, so the reader can restore the kind. The tests cover round
 * trips, exact output, accepted spellings and refused input. The last one covers a value that
 * holds ready-made JSON, which the writer copies and the reader turns back into an ordinary kind.
 */
#include "frame/wire/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using frame::Value;

namespace {

// Qt takes local time when no zone is given, and the wire dates carry no offset either.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

frame::DataPacket smallPacket()
{
    frame::DataPacket p;
    p.fields = {{u"CDREGRAFISC"_s, frame::FieldType::String, 10},
                {u"DTVALREGRAFISC"_s, frame::FieldType::DateTime, 0},
                {u"VRALIQUOTA"_s, frame::FieldType::Double, 0}};
    // The first code fills its size of 10 exactly, and the second row puts a null in both the date
    // and the double column.
    p.rows = {{u"0000000001"_s, at(2026, 1, 1), 18.0}, {u"0000000002"_s, QVariant(), QVariant()}};
    return p;
}

}  // namespace

// Every kind goes out and comes back as the same kind and value.
TEST(JsonValue, RoundTripKeepsEveryKind)
{
    frame::DeltaPacket delta;
    delta.fields = smallPacket().fields;
    delta.changes = {{frame::ChangeOp::Update, smallPacket().rows[0], smallPacket().rows[1]}};
    const Value values[] = {
        Value(),
        Value(QString()),
        Value(u"Operação \"interna\"\\\n\t\x01 ✓ 😀"_s),
        Value::fromDouble(5),
        Value::fromDouble(5.25),
        Value::fromDouble(0.1 + 0.2),
        Value::fromDouble(-1.7976931348623157e308),
        Value::fromDouble(4.9e-324),
        Value::fromInt32(0),
        Value::fromInt32(std::numeric_limits<qint32>::min()),
        Value::fromInt32(std::numeric_limits<qint32>::max()),
        Value::fromDateTime(at(2026, 1, 31, 23, 59, 58, 7)),
        Value::fromDateTime(QDateTime()),
        Value::fromPacket(smallPacket()),
        Value::fromPacket(frame::DataPacket()),
        Value::fromDelta(delta),
        Value::fromArray({Value::fromInt32(1), Value(u"S"_s),
                          Value::fromArray({Value(), Value::fromDouble(2)})}),
        Value::fromArray({}),
    };
    // The list includes the lowest finite double and the smallest positive one, 4.9e-324, which
    // must not turn into infinity or zero on the way.
    for (const Value &v : values) {
        const QByteArray json = frame::toJson(v);
        const Value back = frame::fromJson(json);
        // The kind is compared on its own so that a failure tells a changed kind from a changed
        // value; the cast lets the test print it as a number.
        EXPECT_EQ(int(back.kind()), int(v.kind())) << json.constData();
        EXPECT_TRUE(back == v) << json.constData();
    }
}

// The wire forms other programs read: a number is a double, $int an integer.
TEST(JsonValue, WireForms)
{
    const struct
    {
        Value value;
        const char *json;
    } cases[] = {
        {Value(), "null"},
        {Value(u""_s), "\"\""},
        {Value::fromDouble(5), "5"},
        {Value::fromDouble(5.25), "5.25"},
        {Value::fromDouble(0.1), "0.1"},
        {Value::fromInt32(5), "{\"$int\":5}"},
        {Value::fromInt32(-7), "{\"$int\":-7}"},
        {Value::fromDateTime(at(2026, 1, 31, 8, 5, 3, 42)),
         "{\"$date\":\"2026-01-31T08:05:03.042\"}"},
        {Value::fromDateTime(QDateTime()), "{\"$date\":null}"},
        {Value(u"a\"b\\c\nd\x1f"_s), "\"a\\\"b\\\\c\\nd\\u001f\""},
        {Value(u"ç"_s), "\"\xc3\xa7\""},
        {Value::fromArray({Value::fromDouble(1), Value()}), "[1,null]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(frame::toJson(c.value), QByteArray(c.json));
}

TEST(JsonValue, PlainNumbersAreDoublesAndTagsAreExact)
{
    // 18446744073709551615 is one below 2 to the 64th and no double holds it exactly, so both
    // sides round to the same nearest double. A date without a time means midnight.
    const struct
    {
        const char *json;
        Value expected;
    } cases[] = {
        {"5", Value::fromDouble(5)},
        {"5.0", Value::fromDouble(5)},
        {"-5.25", Value::fromDouble(-5.25)},
        {"1e3", Value::fromDouble(1000)},
        {"18446744073709551615", Value::fromDouble(18446744073709551615.0)},
        {"{\"$int\":0}", Value::fromInt32(0)},
        {"{\"$int\":-2147483648}", Value::fromInt32(std::numeric_limits<qint32>::min())},
        {"{\"$date\":null}", Value::fromDateTime(QDateTime())},
        {"{\"$date\":\"2026-03-01\"}", Value::fromDateTime(at(2026, 3, 1))},
        {"{\"$date\":\"2026-03-01T12:30:00\"}", Value::fromDateTime(at(2026, 3, 1, 12, 30))},
        {" [ \"T\" , {\"$int\":1} ] ", Value::fromArray({Value(u"T"_s), Value::fromInt32(1)})},
    };
    for (const auto &c : cases) {
        const Value v = frame::fromJson(c.json);
        EXPECT_EQ(int(v.kind()), int(c.expected.kind())) << c.json;
        EXPECT_TRUE(v == c.expected) << c.json;
    }
}

TEST(JsonValue, RejectsWhatIsNotAProtocolValue)
{
    // An object needs one known tag and nothing beside it. The integer 2147483648 is one past the
    // 32-bit maximum, and a fraction of one digit is refused although three digits are read.
    const char *cases[] = {
        "",
        "{",
        "[1,",
        "\"unterminated",
        "true",
        "[false]",
        "{}",
        "{\"a\":1}",
        "{\"$int\":1,\"$date\":null}",
        "{\"$int\":1.5}",
        "{\"$int\":\"1\"}",
        "{\"$int\":2147483648}",
        "{\"$date\":\"31/01/2026\"}",
        "{\"$date\":\"2026-02-30T00:00:00.000\"}",
        "{\"$date\":\"2026-01-31T25:00:00.000\"}",
        "{\"$date\":\"2026-01-31T10:00:00.0\"}",
        "{\"$date\":5}",
        "{\"$money\":1}",
        "{\"$packet\":[]}",
        "{\"$delta\":{\"fields\":[]}}",
    };
    for (const char *json : cases) {
        try {
            frame::fromJson(json);
            ADD_FAILURE() << "accepted: " << json;
        } catch (const frame::JsonError &e) {
            EXPECT_GT(std::strlen(e.what()), 10u) << json;
        }
    }
}

TEST(JsonValue, NumbersWithoutJsonFormCannotBeWritten)
{
    // JSON has no literal for NaN or infinity. The second case shows that a number nested in an
    // array is checked too.
    EXPECT_THROW(frame::toJson(Value::fromDouble(std::nan(""))), frame::JsonError);
    EXPECT_THROW(frame::toJson(Value::fromArray({Value::fromDouble(INFINITY)})), frame::JsonError);
}

// A value written out once goes out again byte for byte, wherever it stands, and reads back
// as the value it was made from.
TEST(JsonValue, EncodedValueIsWrittenAsItsBytes)
{
    const Value packet = Value::fromPacket(smallPacket());
    const Value encoded = Value::fromEncoded(frame::toJson(packet));
    EXPECT_EQ(int(encoded.kind()), int(Value::Kind::Encoded));
    EXPECT_EQ(encoded.encoded(), frame::toJson(packet));
    // Only a value made from bytes has bytes to give; an ordinary packet returns an empty array
    // here.
    EXPECT_TRUE(packet.encoded().isEmpty());

    const QByteArray inArray = frame::toJson(Value::fromArray({Value(u"S"_s), encoded, Value()}));
    EXPECT_EQ(inArray, frame::toJson(Value::fromArray({Value(u"S"_s), packet, Value()})));
    // Nothing on the wire marks the bytes as ready-made, so the middle element must come back as a
    // packet, not as an encoded value.
    const Value back = frame::fromJson(inArray);
    ASSERT_EQ(back.toArray().size(), 3);
    EXPECT_TRUE(back.toArray().at(1) == packet);

    // Two encoded values are equal when their bytes are.
    EXPECT_TRUE(encoded == Value::fromEncoded(frame::toJson(packet)));
    EXPECT_FALSE(encoded == Value::fromEncoded(QByteArrayLiteral("null")));
    EXPECT_FALSE(encoded == packet);  // kinds never mix, not even with the value it holds
}
