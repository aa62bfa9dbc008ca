/*
 * Checks that a DataSource passes on the changes of the record set attached to it. Tests attach a
 * loaded set, connect counters to the two signals and then edit, move, reload, disable or destroy.
 * The source also reports a state of its own, which is Inactive while it is disabled or has no
 * record set.
 */
#include "frame/core/DataSource.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using frame::DataSource;
using frame::RecordSet;

namespace {

struct Counts
{
    int state = 0;
    int data = 0;
};

// Called after setDataSet, so signals raised by attaching are not counted. The lambdas keep a
// reference to c, which must live as long as signals can arrive.
void count(DataSource &source, Counts &c)
{
    QObject::connect(&source, &DataSource::stateChanged, [&c] { ++c.state; });
    QObject::connect(&source, &DataSource::dataChanged, [&c] { ++c.data; });
}

std::unique_ptr<RecordSet> loadedSet()
{
    auto set = std::make_unique<RecordSet>(u"cdsRegra"_s);
    frame::DataPacket p{{{u"CD"_s, frame::FieldType::String, 2}}, {{u"A"_s}, {u"B"_s}}};
    set->loadPacket(p);
    return set;
}

}  // namespace

TEST(DataSource, RelaysStateAndDataChanges)
{
    auto set = loadedSet();
    DataSource source(u"dtsRegra"_s);
    source.setDataSet(set.get());
    Counts c;
    count(source, c);
    set->edit();
    EXPECT_EQ(c.state, 1);
    EXPECT_EQ(source.state(), RecordSet::State::Edit);
    // Data changes are compared with an earlier count instead of a fixed number, because how many
    // signals one step raises is not part of the contract being tested. State changes are counted
    // exactly.
    const int before = c.data;
    set->fieldByName(u"CD")->setValue(u"Z"_s);
    EXPECT_GT(c.data, before);
    set->post();
    EXPECT_EQ(c.state, 2);
    const int beforeMove = c.data;
    set->next();
    EXPECT_GT(c.data, beforeMove);
    // A reload replaces the set: state handlers hear of it although it stays in browse.
    set->loadPacket(frame::DataPacket{{{u"CD"_s, frame::FieldType::String, 2}}, {}});
    EXPECT_EQ(c.state, 3);
    EXPECT_EQ(source.state(), RecordSet::State::Browse);
}

TEST(DataSource, DisabledStaysSilent)
{
    auto set = loadedSet();
    DataSource source;
    source.setDataSet(set.get());
    source.setEnabled(false);
    Counts c;
    count(source, c);
    set->edit();
    set->cancel();
    set->next();
    EXPECT_EQ(c.state, 0);
    EXPECT_EQ(c.data, 0);
    // The set itself is in browse; the disabled source hides that.
    EXPECT_EQ(source.state(), RecordSet::State::Inactive);
    source.setEnabled(true);
    // Enabling raises one state change, so listeners catch up with what they missed.
    EXPECT_EQ(c.state, 1);
    EXPECT_EQ(source.state(), RecordSet::State::Browse);
}

TEST(DataSource, ForgetsADestroyedRecordSet)
{
    auto set = loadedSet();
    DataSource source;
    source.setDataSet(set.get());
    Counts c;
    count(source, c);
    // The source holds no ownership: it must drop its pointer when the set dies and tell its
    // listeners.
    set.reset();
    EXPECT_EQ(source.dataSet(), nullptr);
    EXPECT_EQ(source.state(), RecordSet::State::Inactive);
    EXPECT_GE(c.state, 1);
}
