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

// Short codes are stored as their own code and longer texts once each; a comparison must
// come out the same either way, by every operator and in either case.
TEST_F(RecordSetTest, ShortAndLongTextsCompareAlike)
{
    using Op = frame::FilterCondition::Op;
    const struct
    {
        const char *field;
        Op op;
        const char *value;
        bool caseInsensitive;
        QStringList codes;
    } cases[] = {
        {"CD", Op::Equal, "b2", true, {u"B2"_s}},
        {"CD", Op::Equal, "b2", false, {}},
        {"CD", Op::NotEqual, "b2", true, {u"A1"_s, u"C3"_s}},
        {"CD", Op::Less, "B2", false, {u"A1"_s}},
        {"CD", Op::GreaterOrEqual, "b", true, {u"B2"_s, u"C3"_s}},
        {"CD", Op::Equal, "ação", false, {}},
        {"NM", Op::Equal, "ALFA", true, {u"A1"_s}},
        {"NM", Op::Less, "beta", false, {u"A1"_s, u"C3"_s}},  // capitals sort first
        {"NM", Op::Greater, "BETA", true, {u"C3"_s}},
    };
    for (const auto &c : cases) {
        reload();
        set.setFilter(
            {{QString::fromLatin1(c.field), c.op, QString::fromUtf8(c.value), c.caseInsensitive}});
        set.setFiltered(true);
        QStringList codes;
        for (int row = 0; row < set.recordCount(); ++row)
            codes << set.cellAt(row, 0).toString();
        EXPECT_EQ(codes, c.codes) << c.field << ' ' << c.value;
    }
}

// A filter on a calculated field sees what the calculation gives each row.
TEST(RecordSetTable, FiltersOnCalculatedFieldsSeeTheirValues)
{
    RecordSet set(u"cdsItem"_s);
    set.addField(u"VR"_s, frame::FieldType::Double);
    set.addCalculatedField(u"DOBRO"_s, frame::FieldType::Double);
    set.events().onCalcFields = [](RecordSet &s) {
        s.fieldByName(u"DOBRO")->setValue(s.fieldByName(u"VR")->asFloat() * 2);
    };
    set.loadTable(
        frame::tableFromJson(R"({"fields":[{"name":"VR","type":"double"}],"rows":[[1],[3],[5]]})"));
    set.setFilter({{u"DOBRO"_s, frame::FilterCondition::Op::Greater, 4.0}});
    set.setFiltered(true);
    ASSERT_EQ(set.recordCount(), 2);
    EXPECT_EQ(set.cellAt(0, 0).toDouble(), 3.0);
    EXPECT_TRUE(set.locateValue(u"DOBRO", 10.0));
    EXPECT_EQ(set.recNo(), 2);
}
