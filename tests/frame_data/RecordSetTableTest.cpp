#include "RecordSetFixture.h"

#include "frame/wire/Json.h"

using namespace Qt::StringLiterals;
using frame::RecordSet;

// A copy of an untouched load shares the loaded columns; once rows change it carries the
// rows as they stand, like data().
TEST_F(RecordSetTest, DataTableSharesTheLoadedColumnsUntilRowsChange)
{
    const frame::TablePtr loaded = frame::PacketTable::fromPacket(packet());
    set.loadTable(loaded);
    set.addCalculatedField(u"CALC"_s, frame::FieldType::String, 5);
    frame::TablePtr copy = set.dataTable();
    ASSERT_EQ(copy->columnCount(), 4);  // calculated fields stay behind
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(copy->sharedColumn(c), loaded->sharedColumn(c)) << c;
    EXPECT_EQ(copy->toPacket(), set.data());

    set.setRecNo(2);
    set.edit();
    f("NM").setValue(u"mudado"_s);
    set.post();
    copy = set.dataTable();
    EXPECT_EQ(copy->toPacket(), set.data());
    EXPECT_EQ(copy->cell(1, 1).toString(), u"mudado"_s);
    set.mergeChangeLog();
    EXPECT_EQ(set.dataTable()->toPacket(), set.data());
}

TEST(RecordSetTable, DeclaredFieldsMissingFromTheTableCopyAsNulls)
{
    RecordSet set(u"cdsImposto"_s);
    set.addField(u"VR"_s, frame::FieldType::Double);
    set.addField(u"NM"_s, frame::FieldType::String, 20);
    set.loadTable(frame::tableFromJson(
        R"({"fields":[{"name":"VR","type":"double"}],"rows":[[1],[2.5],[null]]})"));
    const frame::TablePtr copy = set.dataTable();
    ASSERT_EQ(copy->columnCount(), 2);
    EXPECT_EQ(copy->fields().at(1).name, u"NM"_s);
    for (int r = 0; r < 3; ++r)
        EXPECT_FALSE(copy->cell(r, 1).isValid()) << r;
    RecordSet aux(u"cdsAuxImposto"_s);
    aux.loadTable(copy);
    EXPECT_EQ(aux.data(), set.data());
}

// Every cell the set shows comes from the table until the row has cells of its own, and
// each kind of change lands on the right row.
TEST_F(RecordSetTest, RowsReadFromTheTableUntilWritten)
{
    set.loadTable(frame::tableFromJson(frame::packetToJson(packet())));
    set.setRecNo(3);
    set.remove();
    set.first();
    set.edit();
    f("VR").setValue(10.0);
    set.post();
    set.append();
    f("CD").setValue(u"D4"_s);
    set.post();
    QStringList rows;
    for (int r = 0; r < set.recordCount(); ++r)
        rows << set.cellAt(r, 0).toString() + u':' + set.cellAt(r, 2).toString();
    EXPECT_EQ(rows, (QStringList{u"A1:10"_s, u"B2:2"_s, u"D4:"_s}));
    set.cancelUpdates();
    EXPECT_EQ(set.data(), packet());
}
