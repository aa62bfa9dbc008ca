/*
 * Pins down when a field's change handler runs: once after each successful write made in edit or
 * insert state, and not on loads, navigation, calculated values or failed writes. The fixture
 * counts the runs and remembers the value the handler saw. Field::DetachedChange silences the
 * handler for a scope, which also lets a handler write to its own field.
 */
#include "frame/core/RecordSet.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;
using frame::Field;
using frame::FieldType;
using frame::RecordSet;

namespace {

// A two-row set whose IDTIPO field counts the runs of its change handler.
class FieldChangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fields and handlers are set up before the load, and the tests go on using these pointers
        // after it, so a load has to keep the field objects it finds.
        tipo = set.addField(u"IDTIPO"_s, FieldType::String, 1);
        vr = set.addField(u"VRALIQUOTA"_s, FieldType::Double);
        total = set.addCalculatedField(u"TOTAL"_s, FieldType::Double);
        set.events().onCalcFields = [this](RecordSet &) { total->setValue(vr->asFloat()); };
        // A separate counter, so a run caused by the calculation cannot be mistaken for one caused
        // by IDTIPO.
        total->setChangeHandler([this](Field &) { ++calculatedRuns; });
        tipo->setChangeHandler([this](Field &field) {
            ++runs;
            seen = field.value().toString();
        });
        set.loadPacket(packet());
    }

    // TOTAL is absent because it is calculated: its value comes from VRALIQUOTA, 1.0 on the first
    // row and 2.0 on the second.
    static frame::DataPacket packet()
    {
        frame::DataPacket p;
        p.fields = {{u"IDTIPO"_s, FieldType::String, 1}, {u"VRALIQUOTA"_s, FieldType::Double, 0}};
        p.rows = {{u"E"_s, 1.0}, {u"T"_s, 2.0}};
        return p;
    }

    RecordSet set{u"cdsDet"_s};
    Field *tipo = nullptr;
    Field *vr = nullptr;
    Field *total = nullptr;
    int runs = 0;
    int calculatedRuns = 0;
    QString seen;
};

}  // namespace

TEST_F(FieldChangeTest, EveryWriteInEditOrInsertRunsTheHandlerAfterTheWrite)
{
    const struct
    {
        const char *name;
        void (*write)(Field &);
    } writes[] = {
        {"setValue", [](Field &f) { f.setValue(u"N"_s); }},
        {"setText", [](Field &f) { f.setText(u"N"_s); }},
        {"setAsString", [](Field &f) { f.setAsString(u"N"_s); }},
        {"clear", [](Field &f) { f.clear(); }},
    };
    for (const bool inserting : {false, true}) {
        for (const auto &w : writes) {
            inserting ? set.append() : set.edit();
            runs = 0;
            // A marker no write produces. After clear the handler should see an empty text, which
            // could not be told from "never ran" if this started empty.
            seen = u"?"_s;
            w.write(*tipo);
            EXPECT_EQ(runs, 1) << w.name << " inserting=" << inserting;
            EXPECT_EQ(seen, tipo->value().toString()) << w.name;
            // Returns to browse and discards the write, so each pass starts from the same rows.
            set.cancel();
        }
    }
}

TEST_F(FieldChangeTest, WritingTheSameValueStillRuns)
{
    set.edit();
    // "E" is already the loaded value, so neither write changes anything, yet both count.
    tipo->setValue(u"E"_s);
    tipo->setValue(u"E"_s);
    EXPECT_EQ(runs, 2);
}

TEST_F(FieldChangeTest, InputConversionWritesRunItOnce)
{
    // setText hands the text to this conversion, which writes "T" with setValue. Only that inner
    // write may count; a second run for setText itself would give 2.
    tipo->setInputConversion([](Field &f, const QString &text) { f.setValue(text.left(1)); });
    set.edit();
    tipo->setText(u"Tributado"_s);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen, u"T"_s);
}

TEST_F(FieldChangeTest, LoadsBrowsingAndCalculationsRunNothing)
{
    set.loadPacket(packet());
    set.next();
    set.first();
    EXPECT_THROW(tipo->setValue(u"N"_s), std::logic_error);  // browse: the write is refused
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(calculatedRuns, 0);  // the calculation wrote TOTAL in browse state
    // first() came back to the row with rate 1.0, so the calculation did run, without calling
    // TOTAL's handler.
    EXPECT_DOUBLE_EQ(total->asFloat(), 1.0);
}

TEST_F(FieldChangeTest, DetachedScopesNestAndRestoreOnEveryExit)
{
    set.edit();
    {
        Field::DetachedChange outer(*tipo);
        {
            Field::DetachedChange inner(*tipo);
            tipo->setValue(u"N"_s);
        }
        // The inner scope has ended but the outer one has not, so this write must stay silent; an
        // inner scope that simply switched the handler back on would make runs 1.
        tipo->setValue(u"T"_s);
    }
    EXPECT_EQ(runs, 0);
    try {
        Field::DetachedChange off(*tipo);
        tipo->setValue(u"N"_s);
        // Leaves the scope by exception; the write of "E" below proves that the handler is active
        // again.
        throw std::runtime_error("falha");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(runs, 0);
    tipo->setValue(u"E"_s);
    EXPECT_EQ(runs, 1);
}

TEST_F(FieldChangeTest, AHandlerMayWriteItsOwnFieldWhileDetached)
{
    tipo->setChangeHandler([this](Field &field) {
        ++runs;
        // Without this, the write below would call the handler again from inside itself, without
        // end. With it, "n" becomes "N" and the handler has run once.
        Field::DetachedChange off(field);
        field.setValue(field.value().toString().toUpper());
    });
    set.edit();
    tipo->setValue(u"n"_s);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(tipo->value().toString(), u"N"_s);
}

TEST_F(FieldChangeTest, AFailedWriteRunsNothing)
{
    set.edit();
    // The text cannot be converted to a number, so the write throws before any handler could run.
    // The handler is attached afterwards to check the same for setAsString.
    EXPECT_THROW(vr->setValue(u"abc"_s), std::invalid_argument);
    vr->setChangeHandler([this](Field &) { ++runs; });
    EXPECT_THROW(vr->setAsString(u"abc"_s), std::invalid_argument);
    EXPECT_EQ(runs, 0);
}
