/*
 * Runs small CSV texts through the parser and compares the row count and one chosen cell with what
 * is expected. A table of cases holds the text, the cell to look at and its value, and one loop
 * checks them all. A second test covers lookups of an unknown column and loading from a path that
 * does not exist.
 */
#include "db/Csv.h"

#include <gtest/gtest.h>

namespace {

struct CsvCase
{
    const char *name;
    const char *text;
    int rows;
    // Counted from zero after the header line, so row 1 of "a,b\n1,2\n3,4\n" holds 3 and 4.
    int row;
    const char *column;
    const char *expected;
};

// Each case is a quoting or layout detail the public seed files actually use.
const CsvCase kCases[] = {
    {"plain", "a,b\n1,2\n", 1, 0, "b", "2"},
    {"quoted comma", "a,b\n\"x, y\",2\n", 1, 0, "a", "x, y"},
    {"doubled quote", "a\n\"diz \"\"oi\"\"\"\n", 1, 0, "a", "diz \"oi\""},
    {"line break in quotes", "a,b\n\"um\ndois\",3\n", 1, 0, "a", "um\ndois"},
    {"CRLF endings", "a,b\r\n1,2\r\n3,4\r\n", 2, 1, "b", "4"},
    {"byte order mark",
     "\xEF\xBB\xBF"
     "codigo_uf,uf\n11,RO\n",
     1, 0, "codigo_uf", "11"},
    {"blank lines skipped", "a\n1\n\n\n2\n", 2, 1, "a", "2"},
    {"trailing empty field", "a,b,c\n1,,\n", 1, 0, "c", ""},
    {"short row", "a,b,c\n1\n", 1, 0, "c", ""},
    {"no final newline", "a,b\n1,ção", 1, 0, "b", "ção"},
};

TEST(CsvTable, ParsesTheQuotingOfTheSeedFiles)
{
    for (const CsvCase &c : kCases) {
        SCOPED_TRACE(c.name);
        const db::CsvTable t = db::CsvTable::parse(QString::fromUtf8(c.text));
        // Stops the test on a wrong count, before a cell is read from a row that may not exist.
        ASSERT_EQ(t.rowCount(), c.rows);
        EXPECT_EQ(t.value(c.row, QString::fromLatin1(c.column)), QString::fromUtf8(c.expected));
    }
}

TEST(CsvTable, UnknownColumnIsEmptyAndMissingFileIsAnError)
{
    const db::CsvTable t = db::CsvTable::parse(QStringLiteral("a\n1\n"));
    EXPECT_EQ(t.column(QStringLiteral("zz")), -1);
    EXPECT_TRUE(t.value(0, QStringLiteral("zz")).isEmpty());
    EXPECT_ANY_THROW(db::CsvTable::load(QStringLiteral("/nonexistent/seed.csv")));
}

}  // namespace
