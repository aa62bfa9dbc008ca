// A list that arrives in pages: rows appended after the loaded ones, and the rest of the
// list read before whatever needs all of it.
#include "RecordSetFixture.h"

#include "frame/wire/PacketTable.h"

#include <functional>

using namespace Qt::StringLiterals;
using frame::RecordSet;

namespace {

// The fixture's three loaded rows, for the tests that need no record set.
struct FirstPage : RecordSetTest
{
    using RecordSetTest::packet;
};

frame::DataPacket morePacket()
{
    frame::DataPacket p = FirstPage::packet();
    const QDateTime day(QDate(2026, 3, 1), QTime(12, 30));
    p.rows = {{u"D4"_s, u"Delta"_s, 4.0, day},
              {u"E5"_s, u"Alfa"_s, QVariant(), QVariant()},  // a name the first page has
              {u"F6"_s, u"épsilon"_s, 6.5, day}};
    return p;
}

frame::DataPacket allRows()
{
    frame::DataPacket p = FirstPage::packet();
    p.rows.append(morePacket().rows);
    return p;
}

}  // namespace

// Each kind of column (short and long texts, repeated ones, numbers with nulls, dates) reads
// back the same after the append as a load of all the rows would.
TEST(TableAppend, AppendedTableReadsAsOneLoadOfAllRows)
{
    const frame::TablePtr first = frame::PacketTable::fromPacket(FirstPage::packet());
    const frame::TablePtr then = frame::PacketTable::fromPacket(morePacket());
    const frame::TablePtr joined = frame::PacketTable::appended(*first, *then);
    EXPECT_EQ(joined->toPacket(), allRows());
    EXPECT_EQ(first->toPacket(), FirstPage::packet());  // both parts stay as they were
    EXPECT_EQ(then->toPacket(), morePacket());

    // A part whose cells are not all of their field's type (a number in a text field).
    for (const bool oddFirst : {false, true}) {
        SCOPED_TRACE(oddFirst ? "odd cells first" : "odd cells after");
        frame::DataPacket odd = morePacket();
        odd.rows[0][1] = 12.5;
        const frame::TablePtr oddTable = frame::PacketTable::fromPacket(odd);
        frame::DataPacket expected = FirstPage::packet();
        if (oddFirst) {
            expected = odd;
            expected.rows.append(FirstPage::packet().rows);
        } else {
            expected.rows.append(odd.rows);
        }
        EXPECT_EQ((oddFirst ? frame::PacketTable::appended(*oddTable, *first)
                            : frame::PacketTable::appended(*first, *oddTable))
                      ->toPacket(),
                  expected);
    }

    frame::DataPacket other = morePacket();
    other.fields[1].size = 11;
    EXPECT_THROW(frame::PacketTable::appended(*first, *frame::PacketTable::fromPacket(other)),
                 std::invalid_argument);
}

TEST_F(RecordSetTest, AppendedRowsFollowAndTheCurrentRowAndChangesStay)
{
    set.setRecNo(2);
    set.edit();
    f("NM").setValue(u"mudado"_s);
    set.post();
    log.clear();
    QList<std::pair<int, int>> about, appended;
    QObject::connect(&set, &RecordSet::rowsAboutToBeAppended, &set, [&](int first, int last) {
        about.append({first, last});
        EXPECT_EQ(set.recordCount(), 3);  // told before the rows are there
    });
    QObject::connect(&set, &RecordSet::rowsAppended, &set, [&](int first, int last) {
        appended.append({first, last});
        EXPECT_EQ(set.recordCount(), 6);
    });
    set.appendTable(frame::PacketTable::fromPacket(morePacket()));
    EXPECT_EQ(set.recordCount(), 6);
    EXPECT_EQ(set.recNo(), 2);
    EXPECT_EQ(cd(), u"B2"_s);
    EXPECT_EQ(f("NM").asString(), u"mudado"_s);
    EXPECT_EQ(set.changeCount(), 1);
    EXPECT_TRUE(log.isEmpty()) << qPrintable(log.join(u','));  // no event runs
    EXPECT_EQ(about, (QList<std::pair<int, int>>{{3, 5}}));
    EXPECT_EQ(appended, (QList<std::pair<int, int>>{{3, 5}}));
    QStringList codes;
    for (set.first(); !set.eof(); set.next())
        codes << cd();
    EXPECT_EQ(codes, (QStringList{u"A1"_s, u"B2"_s, u"C3"_s, u"D4"_s, u"E5"_s, u"F6"_s}));
    // The delta still names the one changed row; after a merge the data is every row.
    EXPECT_EQ(set.delta().changes.size(), 1);
    set.mergeChangeLog();
    frame::DataPacket expected = allRows();
    expected.rows[1][1] = u"mudado"_s;
    EXPECT_EQ(set.data(), expected);
}

TEST_F(RecordSetTest, AppendingWhileEditingOrFilteredIsRefused)
{
    struct Case
    {
        const char *name;
        std::function<void(RecordSet &)> prepare;
    };
    const Case cases[] = {
        {"editing", [](RecordSet &s) { s.edit(); }},
        {"inserting", [](RecordSet &s) { s.append(); }},
        {"filtered",
         [](RecordSet &s) {
             s.setFilter({{u"CD"_s, frame::FilterCondition::Op::Equal, u"A1"_s}});
             s.setFiltered(true);
         }},
        {"closed", [](RecordSet &s) { s.close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reload();
        {
            RecordSet::DetachedHandlers off(set);
            c.prepare(set);
        }
        const int rows = set.isActive() ? set.recordCount() : 0;
        EXPECT_THROW(set.appendTable(frame::PacketTable::fromPacket(morePacket())),
                     std::logic_error);
        EXPECT_EQ(set.isActive() ? set.recordCount() : 0, rows);
    }
}

// Whatever needs the whole list reads the rest first, once; a new load forgets a rest that
// belonged to the old rows.
TEST_F(RecordSetTest, WhatNeedsTheWholeListReadsTheRestFirst)
{
    struct Case
    {
        const char *name;
        std::function<void(RecordSet &)> action;
        QString currentAfter;
    };
    const Case cases[] = {
        {"locate", [](RecordSet &s) { EXPECT_TRUE(s.locate(u"CD"_s, u"F6"_s)); }, u"F6"_s},
        {"last", [](RecordSet &s) { s.last(); }, u"F6"_s},
        {"filter",
         [](RecordSet &s) {
             s.setFilter({{u"NM"_s, frame::FilterCondition::Op::Equal, u"Alfa"_s}});
             s.setFiltered(true);
             EXPECT_EQ(s.recordCount(), 2);
         },
         u"A1"_s},
        {"edit", [](RecordSet &s) { s.edit(); }, u"A1"_s},
        {"insert", [](RecordSet &s) { s.insert(); }, QString()},
        {"append", [](RecordSet &s) { s.append(); }, QString()},
        {"delete", [](RecordSet &s) { s.remove(); }, u"B2"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reload();
        int reads = 0;
        set.setPendingRows([this, &reads] {
            ++reads;
            set.setPendingRows(nullptr);
            set.appendTable(frame::PacketTable::fromPacket(morePacket()));
        });
        c.action(set);
        EXPECT_EQ(reads, 1);
        EXPECT_FALSE(set.hasPendingRows());
        EXPECT_EQ(cd(), c.currentAfter);
        RecordSet::DetachedHandlers off(set);
        set.cancel();
        set.setFiltered(false);
        EXPECT_EQ(set.recordCount(), c.name == std::string("delete") ? 5 : 6);
    }
    // Loaded, emptied or closed, the set forgets the rest of the old list.
    for (const auto &replace : std::initializer_list<std::function<void(RecordSet &)>>{
             [](RecordSet &s) { s.loadPacket(FirstPage::packet()); },
             [](RecordSet &s) { s.createEmpty(); }, [](RecordSet &s) { s.close(); }}) {
        reload();
        bool read = false;
        set.setPendingRows([&read] { read = true; });
        replace(set);
        EXPECT_FALSE(set.hasPendingRows());
        set.completeRows();
        EXPECT_FALSE(read);
    }
}
