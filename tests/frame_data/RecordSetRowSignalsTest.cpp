/*
 * Checks which signals a record set sends when rows appear, go or change, in which order, and how
 * many rows it reports at each one. watch() records the signals as text such as "inserted 3/4";
 * each case prepares the set first, starts watching, then runs one action. Positions in signals
 * count from 0, while recNo() counts from 1.
 */
#include "RecordSetFixture.h"

#include <functional>

using namespace Qt::StringLiterals;
using frame::RecordSet;
using Op = frame::FilterCondition::Op;

namespace {

// Every row signal with its position and the row count the set reports at that moment,
// for as long as `scope` lives.
void watch(RecordSet &set, QStringList &log, const QObject &scope)
{
    const auto row = [&set, &log](const char *name) {
        return [&set, &log, name](int position) {
            // The count is read while the signal is being sent, which is what tells "before" from
            // "after": an append gives 3/3 for the announcement and 3/4 once the row is in.
            log << u"%1 %2/%3"_s.arg(QLatin1String(name)).arg(position).arg(set.recordCount());
        };
    };
    QObject::connect(&set, &RecordSet::rowAboutToBeInserted, &scope, row("aboutToInsert"));
    QObject::connect(&set, &RecordSet::rowInserted, &scope, row("inserted"));
    QObject::connect(&set, &RecordSet::rowAboutToBeRemoved, &scope, row("aboutToRemove"));
    QObject::connect(&set, &RecordSet::rowRemoved, &scope, row("removed"));
    QObject::connect(&set, &RecordSet::rowChanged, &scope, row("changed"));
    QObject::connect(&set, &RecordSet::stateChanged, &scope, [&log] { log << u"state"_s; });
    QObject::connect(&set, &RecordSet::currentChanged, &scope, [&log] { log << u"current"_s; });
    QObject::connect(&set, &RecordSet::dataReset, &scope, [&log] { log << u"reset"_s; });
}

}  // namespace

// What a model needs: a row that appears or goes is announced while the set still has the
// old rows, finished once it has the new ones, and nothing else is told in between.
TEST_F(RecordSetTest, RowsAreAnnouncedBeforeTheyChange)
{
    const struct
    {
        const char *name;
        std::function<void(RecordSet &)> prepare;
        std::function<void(RecordSet &)> action;
        // The underscore keeps the name clear of the `signals` keyword macro of Qt.
        QStringList signals_;
    } cases[] = {
        {"append",
         [](RecordSet &) {},
         [](RecordSet &s) { s.append(); },
         {u"aboutToInsert 3/3"_s, u"inserted 3/4"_s, u"state"_s, u"current"_s}},
        {"insert before row 2",
         [](RecordSet &s) { s.setRecNo(2); },
         [](RecordSet &s) { s.insert(); },
         {u"aboutToInsert 1/3"_s, u"inserted 1/4"_s, u"state"_s, u"current"_s}},
        {"cancel of a new row",
         [](RecordSet &s) { s.append(); },
         [](RecordSet &s) { s.cancel(); },
         {u"aboutToRemove 3/4"_s, u"removed 3/3"_s, u"state"_s, u"current"_s}},
        {"delete",
         [](RecordSet &s) { s.setRecNo(2); },
         [](RecordSet &s) { s.remove(); },
         {u"aboutToRemove 1/3"_s, u"removed 1/2"_s, u"current"_s}},
        {"insert while filtered goes before the current visible row",
         [](RecordSet &s) {
             s.setFilter({{u"VR"_s, Op::GreaterOrEqual, 2.0}});
             s.setFiltered(true);
             // The filter shows B2 and C3, so record 2 is C3 at position 1. The new row takes that
             // place and is shown although its VR does not meet the filter.
             s.setRecNo(2);
         },
         [](RecordSet &s) { s.insert(); },
         {u"aboutToInsert 1/2"_s, u"inserted 1/3"_s, u"state"_s, u"current"_s}},
        {"a post the filter no longer takes",
         [](RecordSet &s) {
             s.setFilter({{u"VR"_s, Op::GreaterOrEqual, 2.0}});
             s.setFiltered(true);
             s.edit();
             // 0.0 is below the limit of 2.0, but the row stays in view until the post; only then
             // is its removal announced.
             s.fieldByName(u"VR")->setValue(0.0);
         },
         [](RecordSet &s) { s.post(); },
         {u"aboutToRemove 0/2"_s, u"removed 0/1"_s, u"state"_s, u"current"_s}},
        {"a post the filter still takes",
         [](RecordSet &s) {
             s.setFilter({{u"VR"_s, Op::GreaterOrEqual, 2.0}});
             s.setFiltered(true);
             s.edit();
             // 9.0 still passes, so the row keeps its place: the set returns to browse first, then
             // reports the row as changed.
             s.fieldByName(u"VR")->setValue(9.0);
         },
         [](RecordSet &s) { s.post(); },
         {u"state"_s, u"changed 0/2"_s}},
    };
    for (const auto &c : cases) {
        reload();
        // Runs before watch(), so the signals of the preparation are not recorded.
        c.prepare(set);
        // Its end at the close of each pass drops the connections; otherwise the next reload()
        // would write to a list that no longer exists.
        const QObject scope;
        QStringList got;
        watch(set, got, scope);
        c.action(set);
        EXPECT_EQ(got, c.signals_) << c.name;
    }
}

TEST_F(RecordSetTest, APostTheFilterNoLongerTakesMovesToTheNextVisibleRow)
{
    set.setFilter({{u"VR"_s, Op::GreaterOrEqual, 2.0}});
    set.setFiltered(true);
    set.edit();
    f("VR").setValue(0.0);
    set.post();
    EXPECT_EQ(set.recordCount(), 1);
    // B2 has left the view and C3 moves up into its place as record 1. The hidden row still counts
    // as a pending change.
    EXPECT_EQ(set.recNo(), 1);
    EXPECT_EQ(cd(), u"C3"_s);
    EXPECT_EQ(set.changeCount(), 1);
}
