/*
 * Runs the database connection through the same expectations on each backend the tests are
 * instantiated for: exact values and nulls, column lookup, statement reuse, row counts, error
 * details and transactions. The tests share a table T with one column for each kind of value,
 * created in SetUp(), and write to it mainly through insert(). Where SQLite and PostgreSQL differ
 * by nature, the test asks db().product() which outcome to expect.
 */
#include "BackendTest.h"

#include "server/database/Transaction.h"

#include <cmath>
#include <cstring>

namespace {

using namespace Qt::StringLiterals;

class ConnectionTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // A skip or fatal failure in the base SetUp() returns from that function alone, so without
        // this check the code would go on to use the connection.
        if (IsSkipped() || HasFatalFailure())
            return;
        db().execute(
            u"CREATE TABLE T (K VARCHAR(10) PRIMARY KEY, S VARCHAR(100), N DOUBLE PRECISION, "
            u"I BIGINT, D TIMESTAMP)"_s);
    }

    // Takes exactly five values in the order K, S, N, I, D. K is the primary key, so repeating one
    // makes the insert throw.
    void insert(const sql::Params &row)
    {
        db().run(u"INSERT INTO T (K, S, N, I, D) VALUES (?, ?, ?, ?, ?)"_s, row);
    }
    qint64 rows() { return count(u"T"_s); }
};

// Stricter than ==, which takes 0.0 and -0.0 for equal.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_P(ConnectionTest, ValuesComeBackExactlyAsBound)
{
    struct Case
    {
        const char *key;
        QString text;
        double number;
        qint64 integer;
        const char *date;      // bound as text
        const char *readDate;  // what the cursor reads
    };
    // The numbers are chosen to expose a detour through another type. 9007199254740993 is 2^53 +
    // 1, which a double cannot hold and would turn into ...992; 0.1 + 0.2 differs from 0.3 only in
    // its last bits; 5e-324 is the smallest positive double.
    const Case cases[] = {
        {"utf8", u"São Paulo – ação 😀 \"x\" \\ '"_s, 0.1 + 0.2, 9007199254740993LL,
         "2026-02-15T13:45:30.250", "2026-02-15T13:45:30.250"},
        {"empty", u""_s, 1e300, -1, "2026-01-31", "2026-01-31T00:00:00.000"},
        {"tiny", u" espaços "_s, 5e-324, 0, "1999-12-31T23:59:59.999", "1999-12-31T23:59:59.999"},
        {"negative", u"18"_s, -18.0, 42, "2026-03-01T00:00:00.000", "2026-03-01T00:00:00.000"},
    };
    for (const Case &c : cases)
        insert({QString::fromLatin1(c.key), c.text, c.number, c.integer,
                sql::Param::utf8(QByteArray(c.date))});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        sql::Rows q =
            db().run(u"SELECT S, N, I, D FROM T WHERE K = ?"_s, {QString::fromLatin1(c.key)});
        ASSERT_TRUE(q.next());
        // Matters most for the "empty" case: an empty text must not come back as null, and the
        // comparison below cannot tell, since a null QString equals an empty one.
        EXPECT_FALSE(q.isNull(0));
        EXPECT_EQ(q.text(0), c.text);
        EXPECT_TRUE(sameBits(q.number(1), c.number)) << q.number(1);
        EXPECT_EQ(q.integer(2), c.integer);
        // Must be an ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(q.date(3));
        EXPECT_EQ(q.date(3)->text().toByteArray(), QByteArray(c.readDate));
        EXPECT_FALSE(q.next());
    }
}

TEST_P(ConnectionTest, NullsAreNullWhateverTheColumn)
{
    // Four ways to bind a null, one for each column after the key.
    insert({u"nulos"_s, nullptr, sql::Param(), sql::Param::fromVariant(QVariant()),
            sql::Param::date(QDateTime())});
    sql::Rows q = db().run(u"SELECT S, N, I, D FROM T"_s);
    ASSERT_TRUE(q.next());
    for (int column = 0; column < 4; ++column) {
        EXPECT_TRUE(q.isNull(column)) << column;
        EXPECT_EQ(q.text(column), QString()) << column;
    }
    EXPECT_FALSE(q.date(3));
}

TEST_P(ConnectionTest, ColumnsAreFoundByNameIgnoringCase)
{
    // PostgreSQL folds the unquoted alias to nome while SQLite keeps Nome, so callers depend on
    // the lookup ignoring case. N is a column of T but not of this result, hence -1.
    sql::Rows q = db().run(u"SELECT K, S AS Nome FROM T"_s);
    EXPECT_EQ(q.columnCount(), 2);
    EXPECT_EQ(q.columnIndex(u"k"), 0);
    EXPECT_EQ(q.columnIndex(u"NOME"), 1);
    EXPECT_EQ(q.columnIndex(u"N"), -1);
}

// One text is prepared once and run again with other values; a run of a text still being
// read further up gets a statement of its own.
TEST_P(ConnectionTest, StatementsAreReusedAndMayNest)
{
    for (int i = 0; i < 5; ++i)
        insert({u"k%1"_s.arg(i), u"v%1"_s.arg(i), double(i), i, nullptr});
    const QString byKey = u"SELECT S FROM T WHERE K >= ? ORDER BY K"_s;
    QStringList outer;
    QStringList inner;
    // The outer read gives k3 and k4. In both passes the inner run of the same text reads k4 to
    // its end, so inner holds v4 twice; if the two shared a statement, the inner run would disturb
    // the outer position.
    sql::Rows q = db().run(byKey, {u"k3"_s});
    while (q.next()) {
        outer.append(q.text(0));
        sql::Rows again = db().run(byKey, {u"k4"_s});
        while (again.next())
            inner.append(again.text(0));
    }
    EXPECT_EQ(outer, (QStringList{u"v3"_s, u"v4"_s}));
    EXPECT_EQ(inner, (QStringList{u"v4"_s, u"v4"_s}));
    for (int i = 0; i < 5; ++i) {
        // Except for the last key, this leaves rows unread, so the next run must start afresh with
        // its new value.
        sql::Rows one = db().run(byKey, {u"k%1"_s.arg(i)});
        ASSERT_TRUE(one.next());
        EXPECT_EQ(one.text(0), u"v%1"_s.arg(i));
    }
}

TEST_P(ConnectionTest, WritesReportTheRowsTheyChanged)
{
    for (int i = 0; i < 3; ++i)
        insert({u"k%1"_s.arg(i), u"v"_s, 1.0, i, nullptr});
    EXPECT_EQ(db().run(u"UPDATE T SET S = ? WHERE I >= ?"_s, {u"w"_s, 1}).rowsAffected(), 2);
    // Matching no row is a count of 0, not an error.
    EXPECT_EQ(db().run(u"DELETE FROM T WHERE K = ?"_s, {u"nenhum"_s}).rowsAffected(), 0);
    EXPECT_EQ(db().run(u"DELETE FROM T"_s).rowsAffected(), 3);
}

// The log learns which statement failed, never the values it carried.
TEST_P(ConnectionTest, FailuresNameTheStatementButNoValue)
{
    insert({u"chave"_s, u"a"_s, 1.0, 1, nullptr});
    struct Case
    {
        const char *name;
        QString sql;
        sql::Params params;
        const char *head;
    };
    // The first two cases bind a value containing segredo, the marker that must not turn up in the
    // error detail.
    const Case cases[] = {
        {"duplicate key",
         u"INSERT INTO T (K, S) VALUES (?, ?)"_s,
         {u"chave"_s, u"segredo-1"_s},
         "INSERT INTO T"},
        {"unknown table",
         u"SELECT X FROM NAO_EXISTE WHERE X = ?"_s,
         {u"segredo-2"_s},
         "SELECT X FROM"},
        {"not SQL", u"SELEC nada"_s, {}, "SELEC nada"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            db().run(c.sql, c.params);
            ADD_FAILURE() << "no failure";
        } catch (const sql::DatabaseError &e) {
            EXPECT_TRUE(e.detail().startsWith(QLatin1String(c.head))) << qPrintable(e.detail());
            EXPECT_FALSE(e.detail().contains(u"segredo"_s)) << qPrintable(e.detail());
        }
    }
    // The connection goes on after a failure.
    EXPECT_EQ(rows(), 1);
}

TEST_P(ConnectionTest, TransactionRollsBackUnlessCommitted)
{
    {
        // The inner block ends the transaction before the rows are counted; counted inside it, the
        // new row would still be visible.
        sql::Transaction tx(db(), true);
        insert({u"desfeito"_s, u"a"_s, 1.0, 1, nullptr});
    }
    EXPECT_EQ(rows(), 0);
    {
        sql::Transaction tx(db(), true);
        insert({u"feito"_s, u"a"_s, 1.0, 1, nullptr});
        tx.commit();
    }
    EXPECT_EQ(rows(), 1);
    // A failed statement inside a transaction leaves nothing of it on either product.
    EXPECT_THROW(
        {
            sql::Transaction tx(db(), true);
            insert({u"outro"_s, u"a"_s, 1.0, 1, nullptr});
            insert({u"feito"_s, u"a"_s, 1.0, 1, nullptr});
            tx.commit();
        },
        sql::DatabaseError);
    // The insert of "outro" had succeeded before the duplicate "feito" threw, so a count of 1
    // shows that it was undone as well.
    EXPECT_EQ(rows(), 1);
}

// A read that goes on after one of its statements failed (the failure caught) ends as the
// product ends it: PostgreSQL has undone the transaction and says so at the commit.
TEST_P(ConnectionTest, AReadWithAFailedStatementEndsAsTheProductEndsIt)
{
    // The second round repeats the failure on the same connection, to show that the first left
    // nothing behind.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        bool committed = false;
        try {
            sql::Transaction tx(db());
            EXPECT_THROW(db().run(u"SELECT X FROM NAO_EXISTE"_s), sql::DatabaseError);
            tx.commit();
            // Reached only if commit() did not throw, which is what tells the two products apart
            // below.
            committed = true;
        } catch (const sql::DatabaseError &) {
        }
        EXPECT_EQ(committed, db().product() == sql::Product::SQLite);
        // The next transaction starts clean.
        sql::Transaction tx(db());
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM T"_s).toInt(), 0);
        tx.commit();
    }
}

TEST_P(ConnectionTest, EachConnectionKnowsItsProduct)
{
    EXPECT_EQ(db().product(), GetParam() == testsupport::Backend::SQLite
                                  ? sql::Product::SQLite
                                  : sql::Product::PostgreSQL);
    EXPECT_FALSE(db().isBroken());
}

// SQLite keeps a NUL inside a text; PostgreSQL's texts end at it, so its driver refuses the
// value rather than store it cut short. (Requests never get this far: see NulTextTest.)
TEST_P(ConnectionTest, TextWithANulIsKeptWholeOrRefused)
{
    // The NUL sits in the middle, so a text cut at it would come back as "antes" and fail the
    // comparison of the whole string.
    const QString text = u"antes"_s + QChar(0) + u"depois"_s;
    if (db().product() == sql::Product::PostgreSQL) {
        EXPECT_THROW(insert({u"nul"_s, text, 1.0, 1, nullptr}), sql::DatabaseError);
        EXPECT_EQ(rows(), 0);
        return;
    }
    insert({u"nul"_s, text, 1.0, 1, nullptr});
    EXPECT_EQ(value(u"SELECT S FROM T"_s).toString(), text);
}

INSTANTIATE_FOR_BACKENDS(ConnectionTest);

}  // namespace
