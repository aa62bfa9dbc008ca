/*
 * Checks how row packets and delta packets are read from JSON and written to it. Most packet tests
 * put row text behind one shared list of three fields, parse it, and then compare cells or expect
 * a JsonError. The round trips write a packet out, read it back and compare the whole. The delta
 * tests use the tagged value form, where the operation decides whether a change carries an old
 * row, a new row or both.
 */
#include "frame/wire/Json.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using frame::ChangeOp;
using frame::DataPacket;
using frame::DeltaPacket;
using frame::FieldType;

namespace {

// Cells in the rows below follow this order: CD, DT, VR. The size of 4 on CD is the limit that the
// oversize cases exceed.
const char *const Fields = R"("fields":[{"name":"CD","type":"string","size":4},
    {"name":"DT","type":"datetime"},{"name":"VR","type":"double"}])";

// The rows are pasted in as they stand, so malformed ones reach the parser, and an empty string
// gives a packet with fields but no rows.
QByteArray packetJson(const char *rows)
{
    return QByteArray("{") + Fields + ",\"rows\":[" + rows + "]}";
}

}  // namespace

TEST(JsonPacket, ReadsRowsByFieldType)
{
    const DataPacket p = frame::packetFromJson(packetJson(
        R"(["ação","2026-01-02T03:04:05.006",5],[null,null,null],["","2026-01-02",1.5])"));
    ASSERT_EQ(p.fields.size(), 3);
    EXPECT_EQ(p.fields[0], (frame::FieldDef{u"CD"_s, FieldType::String, 4}));
    EXPECT_EQ(p.fields[1].type, FieldType::DateTime);
    EXPECT_EQ(p.fields[2].type, FieldType::Double);
    ASSERT_EQ(p.rows.size(), 3);
    EXPECT_EQ(p.rows[0][0].toString(), u"ação"_s);
    EXPECT_EQ(p.rows[0][1].toDateTime(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6)));
    EXPECT_EQ(p.rows[0][2].typeId(), QMetaType::Double);  // a JSON integer in a double field
    EXPECT_EQ(p.rows[0][2].toDouble(), 5.0);
    for (const QVariant &cell : p.rows[1])
        EXPECT_FALSE(cell.isValid());
    EXPECT_EQ(p.rows[2][0].typeId(), QMetaType::QString);  // empty text is not null
    // The lookup ignores case: vr finds VR at index 2, and an unknown name gives -1.
    EXPECT_EQ(p.fieldIndex(u"vr"), 2);
    EXPECT_EQ(p.fieldIndex(u"XX"), -1);
}

TEST(JsonPacket, RoundTripThroughBareAndTaggedForms)
{
    const DataPacket p = frame::packetFromJson(
        packetJson(R"(["A\"1","2026-12-31T23:59:59.999",-0.5],[null,null,1e-7])"));
    // The bare form is the packet object itself; the tagged form below wraps it in a Value, and
    // both must lead back to the same packet.
    EXPECT_EQ(frame::packetFromJson(frame::packetToJson(p)), p);
    const frame::Value tagged = frame::fromJson(frame::toJson(frame::Value::fromPacket(p)));
    EXPECT_EQ(tagged.toPacket(), p);
}

// Equal texts share storage while reading; many distinct texts must still come back intact.
TEST(JsonPacket, ManyDistinctAndRepeatedTextsSurvive)
{
    DataPacket p;
    p.fields = {{u"CD"_s, FieldType::String, 0},
                {u"ID"_s, FieldType::String, 1},
                {u"DS"_s, FieldType::String, 0},
                {u"DT"_s, FieldType::DateTime, 0}};
    // CD differs in all 9000 rows, while ID has 2 texts, DS 13 and DT 84 dates. Days stop at 28 so
    // that each month has them: i = 27 gives 2026-04-28.
    for (int i = 0; i < 9000; ++i) {
        const QDateTime day(QDate(2020 + i % 7, 1 + i % 12, 1 + i % 28), QTime(0, 0));
        p.rows.append({u"C%1"_s.arg(i), i % 2 ? u"S"_s : u"N"_s,
                       u"Descrição longa o bastante para não ser compartilhada %1"_s.arg(i % 13),
                       day});
    }
    EXPECT_EQ(frame::packetFromJson(frame::packetToJson(p)), p);
}

TEST(JsonPacket, RejectsRowsThatDoNotMatchTheirFields)
{
    // Size counts characters, not UTF-8 bytes: ação has 4 characters in 6 bytes and was accepted
    // above, while açãoo has 5 and must fail.
    const struct
    {
        const char *name;
        QByteArray json;
    } cases[] = {
        {"short row", packetJson(R"(["A",null])")},
        {"long row", packetJson(R"(["A",null,1,2])")},
        {"row not a list", packetJson(R"({"CD":"A"})")},
        {"number in string field", packetJson(R"([1,null,1])")},
        {"string in double field", packetJson(R"(["A",null,"1"])")},
        {"number in date field", packetJson(R"(["A",45000,1])")},
        {"bad date text", packetJson(R"(["A","02/01/2026",1])")},
        {"boolean cell", packetJson(R"(["A",null,true])")},
        {"string over its size", packetJson(R"(["ABCDE",null,1])")},
        {"multibyte over its size", packetJson(R"(["açãoo",null,1])")},
        {"unknown type", R"({"fields":[{"name":"X","type":"integer"}],"rows":[]})"},
        {"field without name", R"({"fields":[{"type":"double"}],"rows":[]})"},
        {"negative size", R"({"fields":[{"name":"X","type":"string","size":-1}],"rows":[]})"},
        {"no rows", R"({"fields":[]})"},
        {"no fields", R"({"rows":[]})"},
        {"not an object", "[]"},
    };
    for (const auto &c : cases) {
        try {
            frame::packetFromJson(c.json);
            ADD_FAILURE() << "accepted: " << c.name;
        } catch (const frame::JsonError &e) {
            // Looking for a space rules out an empty or one-word message without fixing its
            // wording.
            EXPECT_NE(std::string(e.what()).find(' '), std::string::npos) << c.name;
        }
    }
}

TEST(JsonPacket, ErrorNamesTheRowAndField)
{
    try {
        frame::packetFromJson(packetJson(R"(["A",null,1],["B",null,"x"])"));
        FAIL();
    } catch (const frame::JsonError &e) {
        const QString text = QString::fromUtf8(e.what());
        // The message counts rows from 1, so the bad cell in p.rows[1] is reported as linha 2.
        EXPECT_TRUE(text.contains(u"linha 2"_s)) << e.what();
        EXPECT_TRUE(text.contains(u"\"VR\""_s)) << e.what();
    }
}

TEST(JsonDelta, RoundTripOfEveryOperation)
{
    DeltaPacket d;
    d.fields = frame::packetFromJson(packetJson("")).fields;
    const frame::Row a{u"A"_s, QDateTime(QDate(2026, 5, 1), QTime(0, 0)), 1.0};
    const frame::Row b{u"B"_s, QVariant(), 2.5};
    // Each change lists its operation, old row and new row; an empty row stands for the side that
    // the operation lacks.
    d.changes = {{ChangeOp::Insert, {}, a}, {ChangeOp::Update, a, b}, {ChangeOp::Delete, b, {}}};
    const QByteArray json = frame::toJson(frame::Value::fromDelta(d));
    // The missing side is left out of the JSON altogether: new follows op directly in the insert,
    // and the delete closes right after old.
    EXPECT_TRUE(json.contains(R"({"op":"insert","new":["A")")) << json.constData();
    EXPECT_TRUE(json.contains(R"({"op":"delete","old":["B",null,2.5]})")) << json.constData();
    EXPECT_EQ(frame::fromJson(json).toDelta(), d);
}

TEST(JsonDelta, RejectsMalformedChanges)
{
    // With no fields, [] is a valid row, so the update fails for its missing old row alone. In the
    // delete case one field is declared, which makes the empty row too short.
    const char *cases[] = {
        R"({"$delta":{"fields":[],"changes":[{"op":"upsert","new":[]}]}})",
        R"({"$delta":{"fields":[],"changes":[{"op":"update","new":[]}]}})",
        R"({"$delta":{"fields":[],"changes":[{"op":"insert"}]}})",
        R"({"$delta":{"fields":[{"name":"X","type":"double"}],"changes":[{"op":"delete","old":[]}]}})",
        R"({"$delta":{"fields":[],"changes":["insert"]}})",
    };
    for (const char *json : cases)
        EXPECT_THROW(frame::fromJson(json), frame::JsonError) << json;
}
