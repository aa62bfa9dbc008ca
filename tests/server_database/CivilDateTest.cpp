/*
 * Pins down how sql::CivilDate reads stored date texts and converts to and from QDateTime. Valid
 * forms must come out as one text with a T and three fractional digits, and anything else must
 * give no date. No database is involved.
 */
#include "server/database/CivilDate.h"

#include <gtest/gtest.h>

namespace {

// Each stored form both products give back, and what it reads as ("" for no date).
TEST(CivilDateTest, StoredFormsReadAsTheOneCivilText)
{
    struct Case
    {
        const char *stored;
        const char *civil;
    };
    // A missing time becomes midnight and a short fraction is padded, so .25 gives .250, while
    // digits past the third are dropped. Dates outside the calendar, such as 29 February 2026, are
    // refused rather than moved to the next day.
    const Case cases[] = {
        {"2026-01-31T13:45:30.250", "2026-01-31T13:45:30.250"},
        {"2026-01-31", "2026-01-31T00:00:00.000"},
        {"2026-01-31 13:45:30", "2026-01-31T13:45:30.000"},  // PostgreSQL's ISO output
        {"2026-01-31 13:45:30.25", "2026-01-31T13:45:30.250"},
        {"2026-01-31 13:45:30.123456", "2026-01-31T13:45:30.123"},
        {"2026-01-31T13:45", "2026-01-31T13:45:00.000"},
        {"2024-02-29T23:59:59.999", "2024-02-29T23:59:59.999"},
        {"2026-02-29", ""},
        {"2026-02-29T10:00:00.000", ""},
        {"2026-13-01T00:00:00.000", ""},
        {"0000-01-01T00:00:00.000", ""},
        {"2026-01-31T13:60:00.000", ""},
        {"2026-01-31T24:00:00", ""},
        {"2026-01-31X13:45:30", ""},
        {"2026-01-31T13:45:30.", ""},
        {"2026-1-31", ""},
        {"infinity", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        const std::optional<sql::CivilDate> date = sql::CivilDate::parse(c.stored);
        // A refused text compares as an empty byte array, which equals the "" of the table.
        EXPECT_EQ(date ? date->text().toByteArray() : QByteArray(), QByteArray(c.civil));
    }
}

TEST(CivilDateTest, DateTimesGiveTheirCivilFieldsBothWays)
{
    const QDateTime when(QDate(2026, 2, 15), QTime(13, 45, 30, 250));
    const std::optional<sql::CivilDate> civil = sql::CivilDate::of(when);
    ASSERT_TRUE(civil);
    EXPECT_EQ(civil->toString(), QStringLiteral("2026-02-15T13:45:30.250"));
    EXPECT_EQ(civil->toDateTime(), when);
    EXPECT_EQ(sql::CivilDate::startOf(QDate(2026, 3, 1)).toString(),
              QStringLiteral("2026-03-01T00:00:00.000"));
    // An invalid QDateTime has no civil fields to give.
    EXPECT_FALSE(sql::CivilDate::of(QDateTime()));
}

}  // namespace
