/*
 * Compares the answers of getClassFisc and getClassFiscIncompleta with the rows of the seed CSV,
 * which the tests read for themselves. Counts are of rows, not of distinct codes, since a code
 * comes once for itself and once more for each exception. Tests that need other data write it to
 * the tables in SQL and then ask the server again.
 */
#include "MethodsFixture.h"

#include "db/Csv.h"
#include "db/Seed.h"

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

// The NCM table and the search of incomplete NCM codes, on the public reference tables.
class ClassFiscMethodsTest : public MethodsTest
{
protected:
    QString seed() const override { return u"reference"_s; }

    // Read from disk on first use and then shared by all tests of the process, which only read it.
    static const db::CsvTable &ncmFile()
    {
        static const db::CsvTable csv = db::CsvTable::load(db::seedFile(u"ncm_derived.csv"_s));
        return csv;
    }
    // The public rows whose code begins with `prefix`, exceptions included.
    static qsizetype publicRowsBeginningWith(const QString &prefix)
    {
        qsizetype n = 0;
        for (qsizetype r = 0; r < ncmFile().rowCount(); ++r)
            n += ncmFile().value(r, u"ncm"_s).startsWith(prefix) ? 1 : 0;
        return n;
    }
    // Sends the text as typed, with its dots and blanks, since cleaning it is the server's part.
    frame::rpc::Reply search(const char *typed)
    {
        return call(u"getClassFiscIncompleta"_s, {QString::fromUtf8(typed)});
    }
};

TEST_P(ClassFiscMethodsTest, TableHoldsEveryPublicRowCutToTheScreensSizes)
{
    const frame::DataPacket p = load(u"getClassFisc"_s);
    // The fixed number catches rows lost from the CSV itself; the comparison with the file below
    // would not notice if both shrank together.
    EXPECT_EQ(p.rows.size(), 11543);
    EXPECT_EQ(p.rows.size(), ncmFile().rowCount());
    ASSERT_EQ(p.fields.size(), 2);
    EXPECT_EQ(p.fields[0].name, u"CDCLASFISC"_s);
    EXPECT_EQ(p.fields[0].size, 10);
    EXPECT_EQ(p.fields[1].name, u"DSCLASFISC"_s);
    EXPECT_EQ(p.fields[1].size, 50);

    const QStringList codes = column(p, "CDCLASFISC");
    const QStringList texts = column(p, "DSCLASFISC");
    // Equal neighbours are still sorted, so the repeated codes of exceptions pass.
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    EXPECT_TRUE(std::all_of(texts.begin(), texts.end(),
                            [](const QString &t) { return !t.isEmpty() && t.size() <= 50; }));
    // A code's own row comes before its exceptions; an exception says which one it is.
    const qsizetype beer = codes.indexOf(u"22030000"_s);
    ASSERT_GE(beer, 0);
    EXPECT_EQ(texts[beer], u"Cervejas de malte."_s);
    const qsizetype horses = codes.indexOf(u"01012100"_s);
    ASSERT_GE(horses, 0);
    // The text stops in the middle of a word because it is cut at exactly 50 characters.
    EXPECT_EQ(texts[horses], u"Cavalos, asininos e muares, vivos. - Cavalos: -- R"_s);
    const qsizetype meat = codes.indexOf(u"02109100"_s);
    ASSERT_GE(meat, 0);
    EXPECT_FALSE(texts[meat].startsWith(u"Ex "));
    EXPECT_EQ(codes[meat + 1], u"02109100"_s);
    EXPECT_TRUE(texts[meat + 1].startsWith(u"Ex 01 - "_s)) << texts[meat + 1].toStdString();
    // The one code that the public table gives only as an exception is there too.
    EXPECT_TRUE(codes.contains(u"90021110"_s));
}

// The table comes from the server's memory, which follows every write to the NCM tables.
TEST_P(ClassFiscMethodsTest, TableFollowsWritesToTheNcmTables)
{
    // This first load also puts the table in the server's memory before the writes. Without it,
    // the loads below could read the new rows without showing that the memory follows them.
    const qsizetype before = load(u"getClassFisc"_s).rows.size();
    sql(u"INSERT INTO CLASFISC (CDCLASFISC, DSCLASFISC) VALUES ('99999901', 'Nova')"_s);
    frame::DataPacket p = load(u"getClassFisc"_s);
    EXPECT_EQ(p.rows.size(), before + 1);
    EXPECT_TRUE(column(p, "CDCLASFISC").contains(u"99999901"_s));
    sql(u"DELETE FROM CLASFISCEX WHERE CDCLASFISC = '22030000'"_s);
    p = load(u"getClassFisc"_s);
    // Only the exceptions of 22030000 were deleted, so the code's own row stays. If the CSV had 3
    // rows for it, 2 would go: before + 1 for the row inserted above, less 2.
    EXPECT_EQ(p.rows.size(), before + 1 - (publicRowsBeginningWith(u"22030000"_s) - 1));
}

TEST_P(ClassFiscMethodsTest, IncompleteCodeFindsTheCodesBeginningWithIt)
{
    struct Case
    {
        const char *typed;
        const char *prefix;  // what the public rows are counted by
    };
    // Dots and blanks are dropped before the search, so " 0101.2" looks for "01012". One digit is
    // enough, and a code that nobody has is answered with no rows, not refused.
    const Case cases[] = {
        {"2203", "2203"},
        {"2203.00", "220300"},
        {"2203.00.00", "22030000"},
        {"22030000", "22030000"},
        {" 0101.2", "01012"},
        {"9002111", "9002111"},
        {"8", "8"},
        {"99999999", "99999999"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const frame::rpc::Reply reply = search(c.typed);
        ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
        const frame::DataPacket p = reply.result.toPacket();
        // The right number of rows, each with the right beginning, means that none is missing and
        // none is extra.
        EXPECT_EQ(p.rows.size(), publicRowsBeginningWith(QString::fromLatin1(c.prefix)));
        for (const QString &code : column(p, "CDCLASFISC"))
            EXPECT_TRUE(code.startsWith(QLatin1String(c.prefix))) << code.toStdString();
        ASSERT_EQ(p.fields.size(), 2);
        EXPECT_EQ(p.fields[1].size, 50);
    }
    // Makes sure the cases above mean something: "2203" finds several rows and "99999999" finds
    // none.
    EXPECT_GT(publicRowsBeginningWith(u"2203"_s), 1);
    EXPECT_EQ(publicRowsBeginningWith(u"99999999"_s), 0);
}

// "%" and "_" are SQL's wildcards: here they are characters of the code like any other.
TEST_P(ClassFiscMethodsTest, WildcardCharactersMatchOnlyThemselves)
{
    sql(u"INSERT INTO CLASFISC (CDCLASFISC, DSCLASFISC) VALUES ('12%4_678', 'Com curingas')"_s);
    struct Case
    {
        const char *typed;
        QStringList codes;
    };
    // As wildcards, "12%" would find every code beginning with 12, "2_03" would find 2203, and "%"
    // would find the whole table. Taken literally, only the beginnings of the inserted code find a
    // row. "12_4" finds none, because that code has "%" in the third place.
    const Case cases[] = {
        {"12%", {u"12%4_678"_s}},
        {"12%4_", {u"12%4_678"_s}},
        {"12%4_678", {u"12%4_678"_s}},
        {"22%", {}},
        {"%", {}},
        {"_", {}},
        {"2_03", {}},
        {"12_4", {}},
        {"0101%", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const frame::rpc::Reply reply = search(c.typed);
        ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
        EXPECT_EQ(column(reply.result.toPacket(), "CDCLASFISC"), c.codes);
    }
}

// The length is measured after dots and blanks are dropped: ".." and three blanks count as nothing
// typed, and "2203.0000.0000" counts as 12 characters, not 14. The limit of 10 is the size of the
// CDCLASFISC field.
TEST_P(ClassFiscMethodsTest, EmptyOrTooLongCodeIsRefused)
{
    struct Case
    {
        const char *typed;
        const char *text;
    };
    const Case cases[] = {
        {"", "Informe ao menos o início da classificação fiscal (NCM) a pesquisar."},
        {"..", "Informe ao menos o início da classificação fiscal (NCM) a pesquisar."},
        {"   ", "Informe ao menos o início da classificação fiscal (NCM) a pesquisar."},
        {"22030000000",
         "A classificação fiscal (NCM) informada tem 11 caracteres; o código tem no máximo 10."},
        {"2203.0000.0000",
         "A classificação fiscal (NCM) informada tem 12 caracteres; o código tem no máximo 10."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const frame::rpc::Reply reply = search(c.typed);
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.code, 1);
        EXPECT_EQ(reply.message, QString::fromUtf8(c.text));
    }
    // Ten characters are a whole code, searched like any other.
    const frame::rpc::Reply whole = search("2203000000");
    ASSERT_TRUE(whole.ok) << qPrintable(whole.message);
    EXPECT_TRUE(whole.result.toPacket().rows.isEmpty());
    // A number in place of text is refused as an invalid argument, with a code other than the 1 of
    // the refusals above.
    const frame::rpc::Reply number =
        call(u"getClassFiscIncompleta"_s, {frame::Value::fromDouble(2203.0)});
    EXPECT_EQ(number.code, -32602);
}

INSTANTIATE_FOR_BACKENDS(ClassFiscMethodsTest);

}  // namespace
