/*
 * Checks the quantity range validator with one table of cases and no database. Each case restarts
 * the shared scene, writes both bounds and the unit into the NCM record, calls Vd_RangeMen with
 * the bound said to be edited, and compares the message and the column the grid then shows.
 */
#include "ValidatorScene.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using taxdetail::RangeBound;

// The quantity range of an NCM record: the bound just edited decides which checks run,
// and each refusal shows the bound it names.
TEST(RangeValidatorsTest, RangeChecksTheBoundEdited)
{
    ValidatorScene scene;
    const QVariant none;
    const QString endMissing = u"Range final deve ser informado."_s;
    const QString startAfterEnd = u"Range inicial deve ser menor que o range final."_s;
    const QString startMissing = u"Range inicial deve ser informado."_s;
    const QString endBeforeStart = u"Range final deve ser maior que o range inicial."_s;
    // A missing partner is refused only when mandatory, but a wrong order such as 10 to 5 is
    // refused even when optional. Equal bounds pass, and 0.0 counts as a value: 0 to 10 passes
    // where an empty start does not. With both bounds empty, a unit such as "UN" makes the start
    // required.
    const struct
    {
        RangeBound bound;
        bool mandatory;
        QVariant start, end;
        const char *unit;
        QString message;
        // Not always the bound edited: with Start edited, 10 and no end, the grid shows VRRANGFIM,
        // the one to fill in.
        QString focus;
    } cases[] = {
        {RangeBound::Both, true, none, none, "", QString(), u"CDMENSAGEM"_s},
        {RangeBound::Both, true, none, none, "UN", startMissing, u"VRRANGINI"_s},
        {RangeBound::Both, false, none, none, "UN", QString(), u"CDMENSAGEM"_s},
        {RangeBound::Both, true, 10.0, 5.0, "", startAfterEnd, u"VRRANGINI"_s},
        {RangeBound::Both, true, 5.0, 5.0, "UN", QString(), u"CDMENSAGEM"_s},
        {RangeBound::Both, true, 0.0, 10.0, "", QString(), u"CDMENSAGEM"_s},
        {RangeBound::Both, true, 10.0, none, "", endMissing, u"VRRANGFIM"_s},
        {RangeBound::Both, true, none, 10.0, "", startMissing, u"VRRANGINI"_s},
        {RangeBound::Start, true, 10.0, none, "", endMissing, u"VRRANGFIM"_s},
        {RangeBound::Start, false, 10.0, none, "", QString(), u"CDMENSAGEM"_s},
        {RangeBound::Start, false, 10.0, 5.0, "", startAfterEnd, u"VRRANGINI"_s},
        {RangeBound::Start, true, none, 5.0, "", QString(), u"CDMENSAGEM"_s},
        {RangeBound::End, true, none, 5.0, "", startMissing, u"VRRANGINI"_s},
        {RangeBound::End, false, none, 5.0, "", QString(), u"CDMENSAGEM"_s},
        {RangeBound::End, false, 10.0, 5.0, "", endBeforeStart, u"VRRANGFIM"_s},
        {RangeBound::End, true, 10.0, none, "", QString(), u"CDMENSAGEM"_s},
        {RangeBound::End, true, none, none, "KG", startMissing, u"VRRANGINI"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(int(c.bound)) + (c.mandatory ? " mandatory " : " optional ") +
                     c.start.toString().toStdString() + ".." + c.end.toString().toStdString() +
                     " " + c.unit);
        scene.restart();
        // The validator receives neither values nor fields, so the record must be complete before
        // the call.
        scene.field(Level::NCM, u"VRRANGINI").setValue(c.start);
        scene.field(Level::NCM, u"VRRANGFIM").setValue(c.end);
        scene.field(Level::NCM, u"SGUNIDEMB").setAsString(QString::fromLatin1(c.unit));
        const bool passed =
            scene.passes([&] { scene.validators().Vd_RangeMen(c.mandatory, c.bound); });
        EXPECT_EQ(passed, c.message.isEmpty());
        EXPECT_EQ(scene.shown(), c.message);
        EXPECT_EQ(scene.grid(Level::NCM).selectedField(), c.focus);
    }
}
