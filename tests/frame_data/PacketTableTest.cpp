#include "frame/wire/Json.h"
#include "frame/wire/PacketTable.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using frame::DataPacket;
using frame::FieldType;

namespace {

DataPacket mixedPacket()
{
    const QDateTime day(QDate(2026, 3, 4), QTime(5, 6, 7, 8));
    DataPacket p;
    p.fields = {{u"CD"_s, FieldType::String, 0},
                {u"VR"_s, FieldType::Double, 0},
                {u"DT"_s, FieldType::DateTime, 0}};
    p.rows = {{u"ação"_s, -0.5, day}, {QVariant(), QVariant(), QVariant()}, {u""_s, 0.0, day}};
    return p;
}

}  // namespace

// By column or by row, a packet's cells come back as they went in: type, value and null.
TEST(PacketTable, CellsSurviveEitherForm)
{
    const DataPacket rows = mixedPacket();
    const frame::TablePtr fromRows = frame::PacketTable::fromPacket(rows);
    const frame::TablePtr fromJson = frame::tableFromJson(frame::packetToJson(rows));
    for (const frame::TablePtr &table : {fromRows, fromJson}) {
        ASSERT_EQ(table->rowCount(), 3);
        EXPECT_EQ(table->fields(), rows.fields);
        EXPECT_EQ(table->toPacket(), rows);
        EXPECT_EQ(table->cell(0, 1).typeId(), QMetaType::Double);
        EXPECT_FALSE(table->cell(1, 0).isValid());
        EXPECT_TRUE(table->column(1).isNull(1));
        EXPECT_FALSE(table->column(1).isNull(2));                   // zero is no null
        EXPECT_EQ(table->cell(2, 0).typeId(), QMetaType::QString);  // empty text is no null
    }
}

// Rows handed in by a caller may carry a cell of another type than the field's; it must
// come back untouched rather than converted.
TEST(PacketTable, CellsOfAnotherTypeStayAsTheyWere)
{
    DataPacket p{{{u"VR"_s, FieldType::Double, 0}}, {{1.5}, {QVariant(7)}, {u"x"_s}}};
    const DataPacket back = frame::PacketTable::fromPacket(p)->toPacket();
    EXPECT_EQ(back, p);
    EXPECT_EQ(back.rows[1][0].typeId(), QMetaType::Int);
}

// Short codes are their own code, repeated texts and dates are stored once per column,
// texts that hardly repeat each on their own; every cell still reads back as it was.
TEST(PacketTable, RepeatedValuesShareOneCode)
{
    DataPacket p;
    p.fields = {{u"ID"_s, FieldType::String, 1},  {u"UF"_s, FieldType::String, 2},
                {u"NCM"_s, FieldType::String, 8}, {u"CD"_s, FieldType::String, 0},
                {u"DS"_s, FieldType::String, 0},  {u"DT"_s, FieldType::DateTime, 0}};
    const QString longText = u"Descrição longa o bastante para passar de oito bytes "_s;
    for (int i = 0; i < 3000; ++i) {
        const QDateTime day(QDate(2026, 1 + i % 3, 1), QTime(0, 0));
        p.rows.append(frame::Row{i % 2 ? u"S"_s : u"N"_s, i % 3 ? u"SP"_s : u"RJ"_s,
                                 QString::number(84710000 + i % 500), u"PRD%1"_s.arg(i),
                                 QString(longText + QString::number(i % 5)),
                                 i % 4 ? QVariant(day) : QVariant()});
    }
    const frame::TablePtr table = frame::tableFromJson(frame::packetToJson(p));
    const frame::TableColumn &flags = table->column(0);
    EXPECT_EQ(flags.distinctCount(), 0);
    EXPECT_TRUE(frame::TableColumn::isInline(flags.code(0)));
    EXPECT_EQ(flags.code(0), flags.code(2));
    EXPECT_NE(flags.code(0), flags.code(1));
    EXPECT_EQ(table->column(1).distinctCount(), 0);
    EXPECT_EQ(table->column(2).distinctCount(), 500);
    EXPECT_EQ(table->column(3).distinctCount(), 3000);
    EXPECT_EQ(table->column(4).distinctCount(), 5);
    EXPECT_EQ(table->column(5).distinctCount(), 3);
    EXPECT_EQ(table->column(5).code(0), 0u);  // null
    EXPECT_EQ(table->toPacket(), p);
    EXPECT_EQ(frame::PacketTable::fromPacket(p)->toPacket(), p);
}

// A packet value carries either form and makes the other on demand.
TEST(PacketTable, ValuesGiveBothForms)
{
    const DataPacket rows = mixedPacket();
    const frame::Value byRows = frame::Value::fromPacket(rows);
    ASSERT_NE(byRows.toTable(), nullptr);
    EXPECT_EQ(byRows.toTable()->toPacket(), rows);
    EXPECT_EQ(byRows.toTable(), byRows.toTable());  // made once
    const frame::Value read = frame::fromJson(frame::toJson(byRows));
    EXPECT_EQ(read.kind(), frame::Value::Kind::Packet);
    EXPECT_EQ(read.toPacket(), rows);
    EXPECT_EQ(read.toTable()->rowCount(), 3);
    EXPECT_EQ(read, byRows);
    EXPECT_EQ(frame::Value(u"x"_s).toTable(), nullptr);
}
