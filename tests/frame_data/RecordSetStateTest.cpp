/*
 * Checks how a record set moves between browse, edit and insert, which events each step runs and
 * what is left when an event throws. The large table compares the whole event log, then the state,
 * position and row count, for one action at a time. The tests after it name an event in `failing`
 * to make its hook throw and look at what the set kept. The rest covers refused writes, text size,
 * loading, iteration, detached handlers and what signal receivers read during a cancel.
 */
#include "RecordSetFixture.h"

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using frame::RecordSet;

namespace {

struct StateCase
{
    const char *name;
    std::function<void(RecordSet &)> action;
    // The complete log in order, including events of the moves that set the case up.
    std::vector<const char *> events;
    const char *state;
    // Position after the action, counted from 1.
    int recNo;
    int count;
};

QStringList names(const std::vector<const char *> &events)
{
    QStringList out;
    for (const char *e : events)
        out << QString::fromLatin1(e);
    return out;
}

void write(RecordSet &s, const char *field, const QVariant &v)
{
    s.fieldByName(QString::fromLatin1(field))->setValue(v);
}

}  // namespace

TEST_F(RecordSetTest, StateMachineAndEvents)
{
    const StateCase cases[] = {
        {"append",
         [](RecordSet &s) { s.append(); },
         {"beforeInsert", "beforeScroll", "onNewRecord", "afterInsert", "afterScroll"},
         "insert",
         4,
         4},
        {"insert before row 2",
         [](RecordSet &s) {
             s.setRecNo(2);
             // The first scroll pair in the list comes from setRecNo(), the second from the
             // insert. The new row becomes record 2 and pushes B2 to 3.
             s.insert();
         },
         {"beforeScroll", "afterScroll", "beforeInsert", "beforeScroll", "onNewRecord",
          "afterInsert", "afterScroll"},
         "insert",
         2,
         4},
        {"edit", [](RecordSet &s) { s.edit(); }, {"beforeEdit", "afterEdit"}, "edit", 1, 3},
        {"edit, write, post",
         [](RecordSet &s) {
             s.edit();
             write(s, "NM", u"x"_s);
             s.post();
         },
         {"beforeEdit", "afterEdit", "beforePost", "afterPost"},
         "browse",
         1,
         3},
        {"edit, cancel",
         [](RecordSet &s) {
             s.edit();
             s.cancel();
         },
         {"beforeEdit", "afterEdit", "beforeCancel", "afterCancel"},
         "browse",
         1,
         3},
        {"append, cancel",
         [](RecordSet &s) {
             s.append();
             // The append started from record 1, but the cancel does not go back there: with the
             // fourth row gone the position falls to the new last row, 3.
             s.cancel();
         },
         {"beforeInsert", "beforeScroll", "onNewRecord", "afterInsert", "afterScroll",
          "beforeCancel", "afterCancel"},
         "browse",
         3,
         3},
        {"delete the last row",
         [](RecordSet &s) {
             s.last();
             // No row follows the deleted one, so the position drops from 3 to 2.
             s.remove();
         },
         {"beforeScroll", "afterScroll", "beforeDelete", "beforeScroll", "afterDelete",
          "afterScroll"},
         "browse",
         2,
         2},
        {"delete in insert cancels",
         [](RecordSet &s) {
             s.append();
             // A row not yet posted has nothing to delete, so this runs the cancel events and no
             // delete events.
             s.remove();
         },
         {"beforeInsert", "beforeScroll", "onNewRecord", "afterInsert", "afterScroll",
          "beforeCancel", "afterCancel"},
         "browse",
         3,
         3},
        {"next", [](RecordSet &s) { s.next(); }, {"beforeScroll", "afterScroll"}, "browse", 2, 3},
        {"next at the end does not scroll",
         [](RecordSet &s) {
             s.last();
             // beforeScroll runs before the set finds that it cannot move, so it has no
             // afterScroll to match.
             s.next();
         },
         {"beforeScroll", "afterScroll", "beforeScroll"},
         "browse",
         3,
         3},
        {"first on the first row still scrolls",
         [](RecordSet &s) { s.first(); },
         {"beforeScroll", "afterScroll"},
         "browse",
         1,
         3},
        {"same recNo is no move", [](RecordSet &s) { s.setRecNo(1); }, {}, "browse", 1, 3},
        {"moving posts a written edit",
         [](RecordSet &s) {
             s.edit();
             // This write decides the outcome: a modified row is posted before the move, while the
             // untouched insert in the next case is cancelled.
             write(s, "VR", 9.0);
             s.next();
         },
         {"beforeEdit", "afterEdit", "beforePost", "afterPost", "beforeScroll", "afterScroll"},
         "browse",
         2,
         3},
        {"moving drops an untouched insert",
         [](RecordSet &s) {
             s.append();
             // Nothing was written, so the new row is dropped first and the move then runs its own
             // scroll pair.
             s.first();
         },
         {"beforeInsert", "beforeScroll", "onNewRecord", "afterInsert", "afterScroll",
          "beforeCancel", "afterCancel", "beforeScroll", "afterScroll"},
         "browse",
         1,
         3},
        {"locate found",
         [](RecordSet &s) { s.locateValue(u"CD", u"C3"_s); },
         {"beforeScroll", "afterScroll"},
         "browse",
         3,
         3},
        {"locate not found",
         [](RecordSet &s) { s.locateValue(u"CD", u"ZZ"_s); },
         {"beforeScroll"},
         "browse",
         1,
         3},
    };
    for (const StateCase &c : cases) {
        // Also clears the log, so each case is compared with its own events only.
        reload();
        c.action(set);
        EXPECT_EQ(log, names(c.events)) << c.name;
        EXPECT_EQ(set.state(), QString::fromLatin1(c.state)) << c.name;
        EXPECT_EQ(set.recNo(), c.recNo) << c.name;
        EXPECT_EQ(set.recordCount(), c.count) << c.name;
    }
}

TEST_F(RecordSetTest, FailingBeforePostKeepsTheRowInEditWithItsValues)
{
    set.setRecNo(2);
    set.edit();
    f("NM").setValue(u"novo"_s);
    f("VR").setValue(7.5);
    // Set only now, after the writes, so that the post is the step that fails.
    failing = u"beforePost"_s;
    EXPECT_THROW(set.post(), std::runtime_error);
    EXPECT_EQ(set.state(), u"edit"_s);
    EXPECT_EQ(f("NM").value().toString(), u"novo"_s);
    EXPECT_EQ(f("VR").asFloat(), 7.5);
    EXPECT_TRUE(set.isModified());
    // The hook threw before the row was stored, so nothing has reached the change log.
    EXPECT_EQ(set.changeCount(), 0);
    // Scrolling away tries the post again and is refused the same way.
    EXPECT_THROW(set.next(), std::runtime_error);
    EXPECT_EQ(set.recNo(), 2);
    failing.clear();
    // The refused posts lost nothing: with the hook quiet again, the same values go through
    // without being written a second time.
    set.post();
    EXPECT_EQ(set.changeCount(), 1);
    EXPECT_EQ(set.data().rows[1][1].toString(), u"novo"_s);
}

TEST_F(RecordSetTest, FailingInsertBeforePostKeepsTheNewRow)
{
    set.append();
    f("CD").setValue(u"D4"_s);
    failing = u"beforePost"_s;
    EXPECT_THROW(set.post(), std::runtime_error);
    EXPECT_EQ(set.state(), u"insert"_s);
    EXPECT_EQ(cd(), u"D4"_s);
    // The pending row already counts among the visible rows, although data() leaves it out.
    EXPECT_EQ(set.recordCount(), 4);
    EXPECT_EQ(set.data().rows.size(), 3);  // not part of the data until posted
}

TEST_F(RecordSetTest, FailingBeforeScrollKeepsTheRow)
{
    failing = u"beforeScroll"_s;
    // Each way of moving has to run beforeScroll before it changes the position. As a refused move
    // leaves record 1 current, the loop needs no reload between them.
    const std::function<void()> moves[] = {[this] { set.next(); }, [this] { set.last(); },
                                           [this] { set.setRecNo(3); },
                                           [this] { set.locateValue(u"CD", u"C3"_s); }};
    for (const auto &move : moves) {
        EXPECT_THROW(move(), std::runtime_error);
        EXPECT_EQ(set.recNo(), 1);
        EXPECT_EQ(cd(), u"A1"_s);
    }
    EXPECT_FALSE(log.contains(u"afterScroll"_s));
}

// afterPost runs once the row is stored, so its exception reaches the caller but undoes nothing:
// the set is in browse with one change logged.
TEST_F(RecordSetTest, FailingAfterPostStillPostsTheRow)
{
    set.edit();
    f("NM").setValue(u"x"_s);
    failing = u"afterPost"_s;
    EXPECT_THROW(set.post(), std::runtime_error);
    EXPECT_EQ(set.state(), u"browse"_s);
    EXPECT_EQ(set.changeCount(), 1);
}

TEST_F(RecordSetTest, FailingBeforeInsertOrNewRecordAddsNoRow)
{
    // beforeInsert fails before a row exists, onNewRecord while the new row is being set up. Both
    // must leave the set as loaded, which also lets the second pass start without a reload.
    for (const char *event : {"beforeInsert", "onNewRecord"}) {
        failing = QString::fromLatin1(event);
        EXPECT_THROW(set.append(), std::runtime_error) << event;
        EXPECT_EQ(set.state(), u"browse"_s) << event;
        EXPECT_EQ(set.recordCount(), 3) << event;
        EXPECT_EQ(set.data(), packet()) << event;
        EXPECT_FALSE(cd().isEmpty()) << event;  // on a real row again
    }
}

TEST_F(RecordSetTest, NewRecordValuesDoNotCountAsWritten)
{
    // Replaces the logging hook of the fixture. The handler may write because the new row is
    // already open for input.
    set.events().onNewRecord = [](RecordSet &s) { s.fieldByName(u"NM")->setValue(u"padrão"_s); };
    set.append();
    EXPECT_EQ(f("NM").value().toString(), u"padrão"_s);
    // Values given by the handler are defaults, not user input. If they counted as written, the
    // move below would post the row instead of dropping it.
    EXPECT_FALSE(set.isModified());
    set.first();  // an untouched insert is dropped
    EXPECT_EQ(set.recordCount(), 3);
    EXPECT_EQ(set.changeCount(), 0);
}

TEST_F(RecordSetTest, WritesNeedEditOrInsertAndEditNeedsARow)
{
    EXPECT_THROW(f("NM").setValue(u"x"_s), std::logic_error);
    EXPECT_THROW(f("VR").setValue(u"abc"_s), std::logic_error);
    set.edit();
    // Editing is allowed here, so it is the text that cannot become a number that is refused.
    EXPECT_THROW(f("VR").setValue(u"abc"_s), std::invalid_argument);
    set.cancel();
    // A loaded set without rows is open, but it has no current row to edit or remove.
    set.loadPacket(frame::DataPacket{packet().fields, {}});
    EXPECT_THROW(set.edit(), std::logic_error);
    EXPECT_THROW(set.remove(), std::logic_error);
    // Never loaded, so it is not open and even append() is refused.
    RecordSet closed(u"cdsFechado"_s);
    EXPECT_THROW(closed.append(), std::logic_error);
}

TEST_F(RecordSetTest, StringsAreCutToTheFieldSize)
{
    int changes = 0;
    QObject::connect(&set, &RecordSet::fieldChanged,
                     [&](frame::Field *field) { changes += field->fieldName() == u"CD"_s; });
    set.edit();
    f("CD").setValue(u"ABCDEFG"_s);
    EXPECT_EQ(f("CD").value().toString(), u"ABCD"_s);
    // The emoji takes two UTF-16 units, so the four characters kept are five units long. A cut at
    // four units would split it in half.
    f("CD").setValue(u"çãé😀x"_s);  // characters, not bytes or UTF-16 units
    EXPECT_EQ(f("CD").value().toString(), u"çãé😀"_s);
    // One signal for each of the two writes; cutting the text does not send another.
    EXPECT_EQ(changes, 2);
}

TEST_F(RecordSetTest, LoadRunsAfterScrollOnlyWhenNotEmpty)
{
    log.clear();
    set.loadPacket(packet());
    // Loading runs afterScroll alone, with no beforeScroll.
    EXPECT_EQ(log, QStringList{u"afterScroll"_s});
    log.clear();
    set.loadPacket(frame::DataPacket{packet().fields, {}});
    EXPECT_TRUE(log.isEmpty());
    // With no rows both ends are reached at once, so a loop that runs until eof() does not start.
    EXPECT_TRUE(set.bof() && set.eof());
    EXPECT_EQ(set.recNo(), 0);
}

TEST_F(RecordSetTest, IterationVisitsRowsInLoadOrder)
{
    QStringList seen;
    // eof() turns true only when next() fails to move past the last row. If it were already true
    // on C3, the loop would miss that row.
    for (set.first(); !set.eof(); set.next())
        seen << cd();
    EXPECT_EQ(seen, (QStringList{u"A1"_s, u"B2"_s, u"C3"_s}));
}

TEST_F(RecordSetTest, DetachedHandlersComeBackOnEveryExit)
{
    try {
        RecordSet::DetachedHandlers detached(set);
        set.next();
        set.edit();
        // Leaves the block with the set still in edit. The guard puts the handlers back while the
        // exception unwinds, but it does not end the edit.
        throw std::runtime_error("leave");
    } catch (const std::runtime_error &) {
    }
    EXPECT_TRUE(log.isEmpty());
    // Ends the edit begun without handlers; the two logged events show that they are attached
    // again.
    set.cancel();
    EXPECT_EQ(log, (QStringList{u"beforeCancel"_s, u"afterCancel"_s}));
}

// Views and data-source handlers read the current row from every signal; a cancel must
// already be back in browse when it tells them.
TEST_F(RecordSetTest, CancelSignalsSeeTheRestoredRow)
{
    QStringList seen;
    const auto read = [&] {
        // Reads the state and the name at the moment of the signal, so a signal sent too early
        // would show "edit" or the discarded text. An empty set has no row to read, hence the
        // check.
        seen << set.state() + u':' + (set.isEmpty() ? QString() : set.fieldText(u"NM"_s));
    };
    QObject::connect(&set, &RecordSet::rowChanged, &set, read);
    QObject::connect(&set, &RecordSet::rowRemoved, &set, read);
    QObject::connect(&set, &RecordSet::currentChanged, &set, read);

    set.setRecNo(2);
    set.edit();
    write(set, "NM", u"mudado"_s);
    seen.clear();
    set.cancel();
    // Exactly one of the three watched signals is expected, and it must already see the loaded
    // name.
    EXPECT_EQ(seen, QStringList{u"browse:beta"_s});

    set.append();
    write(set, "NM", u"novo"_s);
    seen.clear();
    set.cancel();
    // Two signals arrive here, the removal of the row and the change of current row. Both must see
    // C3, the row that is current once the new one is gone.
    EXPECT_EQ(seen, (QStringList{u"browse:Gama"_s, u"browse:Gama"_s}));
}
