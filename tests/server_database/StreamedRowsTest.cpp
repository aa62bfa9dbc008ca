// A long read whose rows come in batches as they are consumed (runStreamed) gives the same
// rows as a plain read, on both products, and leaves the connection usable.
#include "BackendTest.h"

#include "server/database/PgCursorRows.h"
#include "server/database/Transaction.h"

#include <QStringList>

namespace {

using namespace Qt::StringLiterals;

class StreamedRowsTest : public BackendTest
{
protected:
    // More rows than two of PostgreSQL's batches, and then some.
    static constexpr int kRows = 2 * sql::PgCursorRows::kBatch + 17;

    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db().execute(u"CREATE TABLE L (N BIGINT, T VARCHAR(20))"_s);
        sql::Transaction tx(db(), true);
        for (int i = 0; i < kRows; ++i)
            db().defer(u"INSERT INTO L (N, T) VALUES (?, ?)"_s, {i, u"linha %1"_s.arg(i)});
        tx.commit();
    }

    static QStringList texts(sql::Rows rows)
    {
        QStringList out;
        while (rows.next())
            out << QString::number(rows.integer(0)) + u'|' + rows.text(1);
        return out;
    }
};

TEST_P(StreamedRowsTest, StreamedRowsAreThePlainRows)
{
    struct Case
    {
        const char *name;
        QString sql;
        sql::Params params;
        int expected;
    };
    const Case cases[] = {
        {"all", u"SELECT N, T FROM L ORDER BY N"_s, {}, kRows},
        {"exactly one batch",
         u"SELECT N, T FROM L WHERE N < ? ORDER BY N"_s,
         {sql::PgCursorRows::kBatch},
         sql::PgCursorRows::kBatch},
        {"none", u"SELECT N, T FROM L WHERE T = ? ORDER BY N"_s, {u"nenhuma"_s}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sql::Transaction tx(db());
        const QStringList plain = texts(db().run(c.sql, c.params));
        const QStringList streamed = texts(db().runStreamed(c.sql, c.params));
        EXPECT_EQ(streamed.size(), c.expected);
        EXPECT_EQ(streamed, plain);
        // A second streamed read in the same transaction, then a plain statement.
        EXPECT_EQ(texts(db().runStreamed(c.sql, c.params)), plain);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM L"_s).toInt(), kRows);
        tx.commit();
    }
}

TEST_P(StreamedRowsTest, AStreamedReadThatFailsIsADatabaseError)
{
    sql::Transaction tx(db());
    EXPECT_THROW(db().runStreamed(u"SELECT NADA FROM L"_s), sql::DatabaseError);
}

INSTANTIATE_FOR_BACKENDS(StreamedRowsTest);

}  // namespace
