/*
 * Checks how typed text becomes the value of a date field. DateSetText either stores the date,
 * clears the field for a blank mask, or shows one error and throws SilentAbort with the old value
 * untouched. The scripted interaction records the messages, so the tests can tell a quiet success
 * from a refusal.
 */
#include "frame/core/Abort.h"
#include "frame/core/DateInput.h"
#include "frame/core/RecordSet.h"
#include "tests/support/ScriptedInteraction.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace frame;
using testsupport::ScriptedInteraction;

namespace {

// A rule row being inserted, its validity date already set.
class DateInput : public ::testing::Test
{
protected:
    ScriptedInteraction ui;
    // Built from ui, so it must stay declared after it: members are initialised in declaration
    // order.
    ScopedInteraction installed{ui};
    RecordSet rules{QStringLiteral("cdsRegra")};
    Field *date = nullptr;
    const QDateTime before = QDate(2025, 6, 1).startOfDay();

    void SetUp() override
    {
        date = rules.addField(QStringLiteral("DTVALREGRAFISC"), FieldType::DateTime);
        rules.createEmpty();
        rules.append();
        date->setAsDateTime(before);
    }
};

}  // namespace

TEST_F(DateInput, DateMaskSetsTheDatePicture)
{
    DateMask(*date);
    EXPECT_EQ(date->editMask(), QStringLiteral("!99/99/9999;1; "));
}

TEST_F(DateInput, StoresATypedDateAndClearsOnABlankMask)
{
    // 2024 is a leap year, so 29 February is a real date.
    DateSetText(*date, QStringLiteral("29/02/2024"));
    EXPECT_EQ(date->asDateTime(), QDate(2024, 2, 29).startOfDay());

    DateSetText(*date, QStringLiteral("  /  /    "));
    EXPECT_TRUE(date->isNull());
    EXPECT_TRUE(ui.log().isEmpty());
}

TEST_F(DateInput, RefusesWhatIsNotADateAndKeepsTheValue)
{
    for (const char *typed : {"31/02/2025", "12/13/2025", "1a/01/2025", "31/01/25  ", "31012025"}) {
        // Empties the log, so the count of one below belongs to this text alone.
        ui.clear();
        const QString text = QString::fromLatin1(typed);
        EXPECT_THROW(DateSetText(*date, text), SilentAbort) << typed;
        EXPECT_EQ(date->asDateTime(), before) << typed;
        ASSERT_EQ(ui.texts().size(), 1) << typed;
        EXPECT_TRUE(ui.texts().at(0).contains(text.trimmed())) << typed;
        EXPECT_EQ(ui.log().at(0).icon, Interaction::Icon::Error);
    }
}
