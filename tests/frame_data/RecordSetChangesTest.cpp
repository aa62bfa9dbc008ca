/*
 * Puts a record set through edits, inserts, deletes, filters, lookups and reloads, then checks
 * what it reports: the pending change log, the visible rows, the position and the field layout.
 * The table-driven tests call reload() before each case, so a case starts from the rows A1, B2 and
 * C3 with no pending changes. The RecordSetTest cases share the fixture's set, while the
 * RecordSetLayout cases build their own with other fields. Changes go through editRow() and
 * appendRow() where possible, and describe() turns each logged change into a short string to
 * compare.
 */
#include "RecordSetFixture.h"

#include <functional>

using namespace Qt::StringLiterals;
using frame::ChangeOp;
using frame::RecordSet;

namespace {

// A change summarised as op, key of old, key of new, NM of new: "update B2>B2 x".
QString describe(const frame::DeltaChange &c)
{
    // Indexed by the numeric value of ChangeOp, so the words must stay in the order of that enum.
    static const char *const ops[] = {"insert", "update", "delete"};
    // An empty row stands for the side a change does not have: an insert has no old row, a delete
    // has no new one. An insert of D4 therefore reads "insert ->D4 novo", where the "-" is the
    // missing old key.
    const auto key = [](const frame::Row &r) { return r.isEmpty() ? u"-"_s : r[0].toString(); };
    return QString::fromLatin1(ops[int(c.op)]) + u' ' + key(c.oldRow) + u'>' + key(c.newRow) +
           u' ' + (c.newRow.isEmpty() ? u"-"_s : c.newRow[1].toString());
}

// Posts at once, so the change is in the log on return. recNo counts from 1 among the visible
// rows: after a delete, or under a filter, the same number means another row.
void editRow(RecordSet &s, int recNo, const QString &name)
{
    s.setRecNo(recNo);
    s.edit();
    s.fieldByName(u"NM")->setValue(name);
    s.post();
}

// Leaves the new row as the current one, which lets a caller remove it without moving first. VR
// and DT are left unset.
void appendRow(RecordSet &s, const QString &code)
{
    s.append();
    s.fieldByName(u"CD")->setValue(code);
    s.fieldByName(u"NM")->setValue(u"novo"_s);
    s.post();
}

}  // namespace

// Changes to one row collapse into a single entry that holds the net effect, from the loaded row
// to the last posted one.
TEST_F(RecordSetTest, ChangeLogGivesOneEntryPerRowInFirstChangeOrder)
{
    const struct
    {
        const char *name;
        std::function<void(RecordSet &)> action;
        QStringList changes;
    } cases[] = {
        {"edit twice",
         [](RecordSet &s) {
             editRow(s, 2, u"um"_s);
             editRow(s, 2, u"dois"_s);
         },
         {u"update B2>B2 dois"_s}},
        {"insert then edit",
         [](RecordSet &s) {
             appendRow(s, u"D4"_s);
             // The appended row is record 4, after the three loaded ones. Editing it does not turn
             // its entry into an update, because no loaded row stands behind it.
             editRow(s, 4, u"editado"_s);
         },
         {u"insert ->D4 editado"_s}},
        {"insert then delete",
         [](RecordSet &s) {
             appendRow(s, u"D4"_s);
             // The current row is the one just appended, so the insert and the delete cancel out
             // and nothing is left to send.
             s.remove();
         },
         {}},
        {"delete of a loaded row",
         [](RecordSet &s) {
             s.setRecNo(3);
             s.remove();
         },
         {u"delete C3>- -"_s}},
        {"edit then delete keeps the loaded row as old",
         [](RecordSet &s) {
             editRow(s, 1, u"x"_s);
             // The posted edit is absorbed: one delete remains, with no update before it.
             s.remove();
         },
         {u"delete A1>- -"_s}},
        {"order of first change",
         [](RecordSet &s) {
             editRow(s, 3, u"c"_s);
             appendRow(s, u"D4"_s);
             editRow(s, 1, u"a"_s);
             // The second change to C3 rewrites its entry in place. C3 stays ahead of D4 and A1
             // although it was also the last row changed.
             editRow(s, 3, u"cc"_s);
         },
         {u"update C3>C3 cc"_s, u"insert ->D4 novo"_s, u"update A1>A1 a"_s}},
        {"a cancelled edit logs nothing",
         [](RecordSet &s) {
             s.edit();
             s.fieldByName(u"NM")->setValue(u"x"_s);
             s.cancel();
         },
         {}},
    };
    for (const auto &c : cases) {
        // Without the fresh load, the entries of one case would still be in the log of the next.
        reload();
        c.action(set);
        const frame::DeltaPacket delta = set.delta();
        QStringList got;
        for (const frame::DeltaChange &change : delta.changes)
            got << describe(change);
        EXPECT_EQ(got, c.changes) << c.name;
        EXPECT_EQ(set.changeCount(), c.changes.size()) << c.name;
        // The field list is expected in full even for the cases that leave no changes.
        EXPECT_EQ(delta.fields, packet().fields) << c.name;
    }
}

// describe() shows only the key of the old row, so here the whole old row is compared: it must
// hold "beta", not the "um" posted in between.
TEST_F(RecordSetTest, UpdateCarriesTheLoadedRowAsOld)
{
    editRow(set, 2, u"um"_s);
    editRow(set, 2, u"dois"_s);
    const frame::DeltaChange change = set.delta().changes.at(0);
    EXPECT_EQ(change.oldRow, packet().rows.at(1));
    EXPECT_EQ(change.newRow[1].toString(), u"dois"_s);
}

TEST_F(RecordSetTest, MergeMakesTheCurrentRowsTheBase)
{
    editRow(set, 1, u"x"_s);
    appendRow(set, u"D4"_s);
    // Record 2 is B2, so the merge has an edit, an insert and a delete to absorb.
    set.setRecNo(2);
    set.remove();
    set.mergeChangeLog();
    EXPECT_EQ(set.changeCount(), 0);
    EXPECT_TRUE(set.delta().changes.isEmpty());
    editRow(set, 1, u"y"_s);
    const auto changes = set.delta().changes;
    ASSERT_EQ(changes.size(), 1);
    // "x" was an edit of "Alfa" before the merge. Being the old value now shows that the merge
    // moved the base forward.
    EXPECT_EQ(changes[0].oldRow[1].toString(), u"x"_s);
    // The merged insert is now an ordinary row: deleting it sends a delete.
    set.last();
    // The rows are now A1, C3 and D4, so last() stands on the merged insert. Its delete is logged
    // after the edit of A1, hence the check on the last entry.
    set.remove();
    EXPECT_EQ(set.delta().changes.last().op, ChangeOp::Delete);
}

// Comparing the whole packet also checks row order: the deleted B2 has to come back between A1 and
// C3.
TEST_F(RecordSetTest, CancelUpdatesRevertsEverything)
{
    editRow(set, 1, u"x"_s);
    appendRow(set, u"D4"_s);
    set.setRecNo(2);
    set.remove();
    set.cancelUpdates();
    EXPECT_EQ(set.changeCount(), 0);
    EXPECT_EQ(set.data(), packet());
}

TEST_F(RecordSetTest, LocateByOneOrSeveralFields)
{
    const struct
    {
        // Names and values pair up by index, and one row must match all of them. C3 with 2.0 finds
        // nothing, because the 2.0 belongs to B2.
        QStringList fields;
        QVariantList values;
        // Applies to text values: "BETA" finds "beta" only when this is true.
        bool caseInsensitive;
        int recNo;  // 0: not found, position unchanged
    } cases[] = {
        {{u"NM"_s}, {u"beta"_s}, false, 2},
        {{u"NM"_s}, {u"BETA"_s}, false, 0},
        {{u"NM"_s}, {u"BETA"_s}, true, 2},
        {{u"nm"_s}, {u"gama"_s}, true, 3},
        {{u"VR"_s}, {3.0}, false, 3},
        {{u"VR"_s}, {u"2"_s}, false, 2},  // a key returned as text finds a double
        {{u"VR"_s}, {u"dois"_s}, false, 0},
        {{u"DT"_s}, {QVariant()}, false, 2},
        {{u"CD"_s, u"VR"_s}, {u"C3"_s, 3.0}, false, 3},
        {{u"CD"_s, u"VR"_s}, {u"C3"_s, 2.0}, false, 0},
    };
    for (const auto &c : cases) {
        reload();
        // A failed search must leave the position alone, so the check below expects record 1 again
        // for those cases.
        set.setRecNo(1);
        const bool found = set.locateValues(c.fields, c.values, c.caseInsensitive);
        EXPECT_EQ(found, c.recNo != 0) << c.fields.join(u',').toStdString();
        EXPECT_EQ(set.recNo(), c.recNo ? c.recNo : 1) << c.fields.join(u',').toStdString();
    }
    // An unknown field name is an error, unlike a value that no row has, which gives false.
    EXPECT_THROW(set.locateValue(u"XX", 1.0), std::invalid_argument);
}

// Lookups read loaded rows by their stored codes and changed rows by their own cells;
// every kind of row change must be seen by the next lookup.
TEST_F(RecordSetTest, LookupsSeeRowsChangedSinceTheLastLookup)
{
    // This lookup runs before any change, so an answer remembered from it would make the checks
    // below fail.
    ASSERT_TRUE(set.locateValue(u"NM", u"beta"_s));
    editRow(set, 2, u"zeta"_s);
    EXPECT_FALSE(set.locateValue(u"NM", u"beta"_s));
    EXPECT_TRUE(set.locateValue(u"NM", u"ZETA"_s, true));
    appendRow(set, u"D4"_s);
    EXPECT_TRUE(set.locateValue(u"CD", u"D4"_s));
    EXPECT_EQ(set.recNo(), 4);
    set.first();
    set.remove();
    EXPECT_TRUE(set.locateValue(u"CD", u"D4"_s));
    // Removing A1 shifts the later rows up by one, so D4 goes from record 4 to record 3.
    EXPECT_EQ(set.recNo(), 3);
    set.cancelUpdates();
    EXPECT_TRUE(set.locateValue(u"NM", u"beta"_s));
    EXPECT_FALSE(set.locateValue(u"CD", u"D4"_s));
    // The last member of the condition ignores case, which is how "alfa" takes the loaded "Alfa".
    set.setFilter({{u"NM"_s, frame::FilterCondition::Op::Equal, u"alfa"_s, true}});
    set.setFiltered(true);
    ASSERT_EQ(set.recordCount(), 1);
    // Record 1 is the only visible row here. Once posted as "outro" it no longer matches, and the
    // count drops to 0.
    editRow(set, 1, u"outro"_s);
    EXPECT_EQ(set.recordCount(), 0);
    // A new filter takes effect at once while filtering is on, and it reads the edited name rather
    // than the loaded one.
    set.setFilter({{u"NM"_s, frame::FilterCondition::Op::Equal, u"OUTRO"_s, true}});
    EXPECT_EQ(set.recordCount(), 1);
}

TEST_F(RecordSetTest, FilterShowsMatchingRowsAndRepositions)
{
    using Op = frame::FilterCondition::Op;
    const struct
    {
        // Conditions are joined with "and": VR above 1 and below 3 leaves only B2. A null does not
        // satisfy Less, so B2, which has no DT, is missing from the case that compares dates. An
        // empty filter lets all rows through.
        frame::Filter filter;
        QStringList codes;
    } cases[] = {
        {{{u"CD"_s, Op::Equal, u"B2"_s}}, {u"B2"_s}},
        {{{u"NM"_s, Op::Equal, u"GAMA"_s, true}}, {u"C3"_s}},
        {{{u"NM"_s, Op::Equal, u"GAMA"_s, false}}, {}},
        {{{u"VR"_s, Op::GreaterOrEqual, 2.0}}, {u"B2"_s, u"C3"_s}},
        {{{u"VR"_s, Op::Greater, 1.0}, {u"VR"_s, Op::Less, 3.0}}, {u"B2"_s}},
        {{{u"DT"_s, Op::IsNull, {}}}, {u"B2"_s}},
        {{{u"DT"_s, Op::NotNull, {}}}, {u"A1"_s, u"C3"_s}},
        {{{u"DT"_s, Op::Less, QDateTime(QDate(2027, 1, 1), QTime(0, 0))}}, {u"A1"_s, u"C3"_s}},
        {{{u"CD"_s, Op::NotEqual, u"A1"_s}}, {u"B2"_s, u"C3"_s}},
        {{}, {u"A1"_s, u"B2"_s, u"C3"_s}},
    };
    for (const auto &c : cases) {
        reload();
        // Starting on record 3 makes the move to record 1 visible once the filter is switched on.
        set.last();
        set.setFilter(c.filter);
        set.setFiltered(true);
        QStringList codes;
        for (int row = 0; row < set.recordCount(); ++row)
            codes << set.cellAt(row, 0).toString();
        EXPECT_EQ(codes, c.codes) << c.codes.join(u',').toStdString();
        // With no visible row there is no position, and recNo() is 0.
        EXPECT_EQ(set.recNo(), c.codes.isEmpty() ? 0 : 1);
        EXPECT_EQ(log.last(), u"afterScroll"_s);
    }
    set.setFiltered(false);
    EXPECT_EQ(set.recordCount(), 3);
}

TEST_F(RecordSetTest, ChangingTheFilterRepositionsOnTheFirstVisibleRow)
{
    using Op = frame::FilterCondition::Op;
    set.setFilter({{u"VR"_s, Op::Greater, 1.0}});
    set.setFiltered(true);
    // VR above 1 shows B2 and C3, so this stands on C3, a row the next filter hides.
    set.last();
    log.clear();
    set.setFilter({{u"VR"_s, Op::Less, 3.0}});
    EXPECT_EQ(cd(), u"A1"_s);
    // Repositioning by a filter runs afterScroll without a beforeScroll.
    EXPECT_EQ(log, QStringList{u"afterScroll"_s});
    // An edit that leaves the filter takes the row out of view.
    set.edit();
    // 5.0 fails the condition VR below 3. A1 leaves on post and B2, the only row left in view,
    // becomes current.
    f("VR").setValue(5.0);
    set.post();
    EXPECT_EQ(set.recordCount(), 1);
    EXPECT_EQ(cd(), u"B2"_s);
    EXPECT_EQ(set.data().rows.size(), 3);  // data is never filtered
}

TEST(RecordSetLayout, UndeclaredPacketFieldsTravelBackUnchanged)
{
    RecordSet set(u"cdsImposto"_s);
    set.addField(u"VR"_s, frame::FieldType::Double);
    set.addField(u"NM"_s, frame::FieldType::String, 20);
    frame::DataPacket p;
    // "vr" is matched to the declared VR regardless of case. CDSERVIDOR has no declared field, so
    // the set adds a hidden one for it: two declared plus one hidden makes three.
    p.fields = {{u"CDSERVIDOR"_s, frame::FieldType::String, 8},
                {u"vr"_s, frame::FieldType::Double, 0}};
    p.rows = {{u"srv-1"_s, 1.0}};
    set.loadPacket(p);
    ASSERT_EQ(set.fieldCount(), 3);
    frame::Field *hidden = set.field(u"cdservidor");
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_TRUE(set.fieldByName(u"NM")->isNull());  // declared, not in the packet
    set.edit();
    set.fieldByName(u"VR")->setValue(2.0);
    set.post();
    const frame::DeltaPacket delta = set.delta();
    ASSERT_EQ(delta.fields.size(), 3);
    // The column is looked up by name, so the test does not depend on where the hidden field is
    // placed.
    const int column = delta.fieldIndex(u"CDSERVIDOR");
    ASSERT_GE(column, 0);
    EXPECT_EQ(delta.changes[0].oldRow[column].toString(), u"srv-1"_s);
    EXPECT_EQ(delta.changes[0].newRow[column].toString(), u"srv-1"_s);
    // A second load keeps the declared fields and replaces the packet's own.
    set.loadPacket(frame::DataPacket{{{u"VR"_s, frame::FieldType::Double, 0}}, {{4.0}}});
    // VR and NM remain because they were declared; CDSERVIDOR came with the first packet and goes
    // with it.
    EXPECT_EQ(set.fieldCount(), 2);
    EXPECT_EQ(set.fieldByName(u"VR")->asFloat(), 4.0);
}

TEST(RecordSetLayout, ReloadsReplaceThePacketsOwnFields)
{
    RecordSet set(u"cdsLista"_s);
    const frame::DataPacket first{
        {{u"A"_s, frame::FieldType::String, 1}, {u"B"_s, frame::FieldType::Double, 0}},
        {{u"x"_s, 1.0}, {u"y"_s, 2.0}}};
    set.loadPacket(first);
    // A field declared after a load sits behind the packet's fields until the next load.
    frame::Field *late = set.addCalculatedField(u"C"_s, frame::FieldType::String, 5);
    set.events().onCalcFields = [](RecordSet &s) {
        // The second packet has no A, so the handler looks it up with field(), which gives null
        // for an unknown name, and falls back to an empty text.
        const frame::Field *a = s.field(u"A");
        s.fieldByName(u"C")->setValue(QString((a ? a->asString() : QString()) + u'!'));
    };
    const frame::DataPacket second{{{u"B"_s, frame::FieldType::Double, 0}}, {{7.0}}};
    set.loadPacket(second);
    ASSERT_EQ(set.fieldCount(), 2);
    // The layout shrinks from A, B, C to B, C, so the index held by the field has to follow its
    // new place.
    EXPECT_EQ(late->index(), set.fields().indexOf(late));
    EXPECT_EQ(set.fieldByName(u"B")->asFloat(), 7.0);
    EXPECT_EQ(late->value().toString(), u"!"_s);
    EXPECT_EQ(set.data(), second);
    set.loadPacket(first);
    EXPECT_EQ(set.fieldByName(u"A")->asString(), u"x"_s);
    // A is back with the first packet, so the calculated value goes from "!" to "x!".
    EXPECT_EQ(late->value().toString(), u"x!"_s);
    EXPECT_EQ(set.data(), first);
}

TEST(RecordSetLayout, DeclaredTypeMustMatchThePacket)
{
    RecordSet set(u"cdsRegra"_s);
    set.addField(u"VR"_s, frame::FieldType::Double);
    // The text "1" could be read as a number, but the declared type is compared with the packet's
    // type, not with the values. The refused load leaves the set inactive.
    frame::DataPacket p{{{u"VR"_s, frame::FieldType::String, 5}}, {{u"1"_s}}};
    EXPECT_THROW(set.loadPacket(p), std::invalid_argument);
    EXPECT_FALSE(set.isActive());
}

TEST(RecordSetLayout, CalculatedFieldsAreFilledPerRowAndNeverSent)
{
    RecordSet set(u"cdsItem"_s);
    set.addField(u"VR"_s, frame::FieldType::Double);
    frame::Field *twice = set.addCalculatedField(u"DOBRO"_s, frame::FieldType::Double);
    int calls = 0;
    set.events().onCalcFields = [&](RecordSet &s) {
        ++calls;
        s.fieldByName(u"DOBRO")->setValue(s.fieldByName(u"VR")->asFloat() * 2);
    };
    set.loadPacket(frame::DataPacket{{{u"VR"_s, frame::FieldType::Double, 0}}, {{1.0}, {5.0}}});
    // Reading a cell of another row calculates that row, 5.0 * 2 = 10.0, without moving: the next
    // check still reads 2.0 from the current row.
    EXPECT_EQ(set.cellAt(1, twice->index()).toDouble(), 10.0);
    EXPECT_EQ(twice->asFloat(), 2.0);
    const int afterReads = calls;
    EXPECT_EQ(set.cellAt(1, twice->index()).toDouble(), 10.0);
    EXPECT_EQ(calls, afterReads);  // once per row until the row changes
    set.edit();
    set.fieldByName(u"VR")->setValue(4.0);
    EXPECT_EQ(twice->asFloat(), 8.0);  // follows the edit
    set.post();
    EXPECT_EQ(set.cellAt(0, twice->index()).toDouble(), 8.0);
    EXPECT_EQ(set.data().fields.size(), 1);
    // Only VR is in the row, since calculated fields are left out of both the data and the
    // changes.
    EXPECT_EQ(set.delta().changes[0].newRow.size(), 1);
    EXPECT_THROW(twice->setValue(1.0), std::logic_error);  // outside edit and calculation
}

TEST(RecordSetLayout, ObjectNamesFollowTheRecordSet)
{
    RecordSet set(u"cdsRegra"_s);
    frame::Field *code = set.addField(u"CDREGRAFISC"_s, frame::FieldType::String, 10);
    EXPECT_EQ(code->objectName(), u"cdsRegraCDREGRAFISC"_s);
    // A field's object name is the set's name followed by the field's name, so renaming the set
    // has to rename the fields it already has.
    set.setObjectName(u"cdsAuxRegra"_s);
    EXPECT_EQ(code->objectName(), u"cdsAuxRegraCDREGRAFISC"_s);
}
