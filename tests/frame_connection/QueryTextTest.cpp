/*
 * Checks how a query text is chosen and prepared for a database product. A QueryTexts value
 * carries one generic text beside the product texts, and textFor picks between them;
 * SharedDatabase maps Qt driver names and configured names to a product; toPositional turns :NAME
 * parameters into question marks and lists their names. Each test is a table of inputs and
 * expected results, and the tests share no state.
 */
#include "frame/core/QueryText.h"
#include "frame/core/SharedDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using frame::DbProduct;
using frame::QueryTexts;
using frame::SharedDatabase;

namespace {

TEST(QueryTextTest, ProductPicksItsTextElseTheGenericOne)
{
    // Positional initialisation follows the member order of QueryTexts, so reordering its members
    // would silently hand products the wrong text here.
    const QueryTexts all{u"generic"_s, u"oracle"_s, u"mssql"_s, u"ib"_s, u"sqlite"_s, u"pg"_s};
    const QueryTexts genericOnly{.SQL = u"generic"_s};
    const QueryTexts dialectsOnly{
        .SQL_ORACLE = u"oracle"_s, .SQL_MSSQL = u"mssql"_s, .SQL_IB = u"ib"_s};
    // Two spaces count as no text at all: SQLite gets "generic" although its own entry is not
    // empty.
    const QueryTexts blankOwn{.SQL = u"generic"_s, .SQL_SQLITE = u"  "_s};
    const struct
    {
        // The rows refer to the QueryTexts objects above rather than copy them, so those objects
        // must stay alive while the loop runs.
        const QueryTexts &texts;
        DbProduct product;
        QString expected;
    } cases[] = {
        {all, DbProduct::Oracle, u"oracle"_s},
        {all, DbProduct::MSSQL, u"mssql"_s},
        {all, DbProduct::InterBase, u"ib"_s},
        {all, DbProduct::SQLite, u"sqlite"_s},
        {all, DbProduct::PostgreSQL, u"pg"_s},
        {genericOnly, DbProduct::Oracle, u"generic"_s},
        {genericOnly, DbProduct::InterBase, u"generic"_s},
        {genericOnly, DbProduct::PostgreSQL, u"generic"_s},
        {dialectsOnly, DbProduct::MSSQL, u"mssql"_s},
        {dialectsOnly, DbProduct::SQLite, u""_s},
        {dialectsOnly, DbProduct::PostgreSQL, u""_s},
        {blankOwn, DbProduct::SQLite, u"generic"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(SharedDatabase::productName(c.product).toStdString());
        EXPECT_EQ(c.texts.textFor(c.product), c.expected);
    }
}

TEST(QueryTextTest, ProductsFromDriversAndSettings)
{
    // Each row names one product twice, by Qt driver and by configured name. The blanks around "
    // sqlite " must not stop it from being recognised.
    const struct
    {
        QString driver;
        QString name;
        DbProduct product;
    } cases[] = {
        {u"QOCI"_s, u"oracle"_s, DbProduct::Oracle},
        {u"QODBC"_s, u"MSSQL"_s, DbProduct::MSSQL},
        {u"QIBASE"_s, u"InterBase"_s, DbProduct::InterBase},
        {u"QSQLITE"_s, u" sqlite "_s, DbProduct::SQLite},
        {u"QPSQL"_s, u"postgresql"_s, DbProduct::PostgreSQL},
    };
    for (const auto &c : cases) {
        DbProduct fromDriver = DbProduct::Oracle;
        DbProduct fromName = DbProduct::Oracle;
        EXPECT_TRUE(SharedDatabase::productOfDriver(c.driver, &fromDriver));
        EXPECT_TRUE(SharedDatabase::productOfName(c.name, &fromName));
        EXPECT_EQ(fromDriver, c.product);
        EXPECT_EQ(fromName, c.product);
    }
    // A failed lookup must leave the output argument alone, so a caller's default survives; MSSQL
    // here is that default.
    DbProduct untouched = DbProduct::MSSQL;
    EXPECT_FALSE(SharedDatabase::productOfDriver(u"QMYSQL"_s, &untouched));
    EXPECT_FALSE(SharedDatabase::productOfName(u"mysql"_s, &untouched));
    EXPECT_EQ(untouched, DbProduct::MSSQL);
}

TEST(QueryTextTest, NamedParametersBecomePositional)
{
    const struct
    {
        QString text;
        QString sql;
        // One entry per question mark, in order of appearance: a parameter used twice is listed
        // twice, since each position needs its own bound value. Colons inside quotes, comments and
        // the :: cast are not parameters, nor is one followed by a digit, as in ":1".
        QStringList names;
    } cases[] = {
        {u"A = :P_A AND B = :P_A"_s, u"A = ? AND B = ?"_s, {u"P_A"_s, u"P_A"_s}},
        {u"CDPAIS::text = :P1"_s, u"CDPAIS::text = ?"_s, {u"P1"_s}},
        {u"':NAO' = :SIM"_s, u"':NAO' = ?"_s, {u"SIM"_s}},
        {u"'it''s :NAO' || :SIM"_s, u"'it''s :NAO' || ?"_s, {u"SIM"_s}},
        {u"\"COL:NAO\" = :SIM"_s, u"\"COL:NAO\" = ?"_s, {u"SIM"_s}},
        {u"-- :NAO\n:SIM"_s, u"-- :NAO\n?"_s, {u"SIM"_s}},
        {u"/* :NAO */ :SIM"_s, u"/* :NAO */ ?"_s, {u"SIM"_s}},
        {u"PARAM(:P_UNIDADE) P_UNIDADE"_s, u"PARAM(?) P_UNIDADE"_s, {u"P_UNIDADE"_s}},
        {u"A = ':'"_s, u"A = ':'"_s, {}},
        {u"A = :1"_s, u"A = :1"_s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const frame::PositionalSql out = frame::toPositional(c.text);
        EXPECT_EQ(out.sql, c.sql);
        EXPECT_EQ(out.names, c.names);
    }
}

}  // namespace
