#include "BackendTest.h"

#include "server/database/Transaction.h"

#include <stdexcept>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

// Deferred statements: they take effect in order with the immediate ones, their checks run
// in order, and the first failure is thrown once and undoes the transaction.
class DeferredTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db().execute(u"CREATE TABLE T (K BIGINT PRIMARY KEY, S VARCHAR(20))"_s);
    }

    void deferInsert(int key, sql::RowCheck check = {})
    {
        db().defer(u"INSERT INTO T (K, S) VALUES (?, ?)"_s, {key, u"v%1"_s.arg(key)},
                   std::move(check));
    }
    qint64 rows() { return count(u"T"_s); }
};

TEST_P(DeferredTest, ImmediateStatementsSeeWhatWasDeferredBeforeThem)
{
    sql::Transaction tx(db(), true);
    deferInsert(1);
    deferInsert(2);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM T"_s).toInt(), 2);
    db().defer(u"UPDATE T SET S = ? WHERE K = ?"_s, {u"novo"_s, 2});
    EXPECT_EQ(value(u"SELECT S FROM T WHERE K = ?"_s, {2}).toString(), u"novo"_s);
    tx.commit();
    EXPECT_EQ(rows(), 2);
}

TEST_P(DeferredTest, ChecksRunInOrderUntilTheFirstFailureWhichUndoesEverything)
{
    std::vector<int> checked;
    const auto record = [&checked](int key) {
        return [&checked, key](sql::Rows &result) {
            checked.push_back(key);
            if (result.rowsAffected() != 1)
                throw std::runtime_error("nenhuma linha");
        };
    };
    try {
        sql::Transaction tx(db(), true);
        deferInsert(1, record(1));
        db().defer(u"UPDATE T SET S = 'x' WHERE K = ?"_s, {99}, record(99));  // changes nothing
        deferInsert(3, record(3));
        tx.commit();
        ADD_FAILURE() << "committed";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "nenhuma linha");
    }
    EXPECT_EQ(checked, (std::vector<int>{1, 99}));
    EXPECT_EQ(rows(), 0);
}

TEST_P(DeferredTest, FailureOfTheDatabaseComesOutAtTheFlush)
{
    {
        sql::Transaction tx(db(), true);
        deferInsert(1);
        tx.commit();
    }
    bool laterChecked = false;
    try {
        sql::Transaction tx(db(), true);
        deferInsert(2);
        deferInsert(1);  // the key is taken
        deferInsert(3, [&laterChecked](sql::Rows &) { laterChecked = true; });
        db().flush();
        ADD_FAILURE() << "flushed";
    } catch (const sql::DatabaseError &e) {
        EXPECT_TRUE(e.detail().startsWith(u"INSERT INTO T"_s)) << qPrintable(e.detail());
    }
    EXPECT_FALSE(laterChecked);
    EXPECT_EQ(rows(), 1);
    // The connection is ready for the next request.
    deferInsert(4);
    db().flush();
    EXPECT_EQ(rows(), 2);
}

// More statements than one batch holds, with a failing check near the end.
TEST_P(DeferredTest, LongRunsPassInSeveralBatches)
{
    constexpr int kRows = 2500;
    int checks = 0;
    {
        sql::Transaction tx(db(), true);
        for (int k = 0; k < kRows; ++k)
            deferInsert(k, [&checks](sql::Rows &r) { checks += int(r.rowsAffected()); });
        tx.commit();
    }
    EXPECT_EQ(checks, kRows);
    EXPECT_EQ(rows(), kRows);
    EXPECT_THROW(
        {
            sql::Transaction tx(db(), true);
            for (int k = 0; k < kRows; ++k) {
                db().defer(u"DELETE FROM T WHERE K = ?"_s, {k == kRows - 7 ? -1 : k},
                           [](sql::Rows &r) {
                               if (r.rowsAffected() != 1)
                                   throw std::runtime_error("alterada");
                           });
            }
            tx.commit();
        },
        std::runtime_error);
    EXPECT_EQ(rows(), kRows);
}

// A check that reads rows sees the rows of its own statement.
TEST_P(DeferredTest, ChecksReadTheRowsOfTheirStatement)
{
    sql::Transaction tx(db(), true);
    deferInsert(7);
    QString seen;
    db().defer(u"SELECT S FROM T WHERE K = ?"_s, {7}, [&seen](sql::Rows &r) {
        if (r.next())
            seen = r.text(0);
    });
    db().flush();
    EXPECT_EQ(seen, u"v7"_s);
}

// A request that fails before its deferred statements were answered leaves their answers
// to be read later; none of them (failures included) reaches the next transaction.
TEST_P(DeferredTest, WhatARollbackLeftUnreadStaysOutOfTheNextTransaction)
{
    {
        sql::Transaction tx(db(), true);
        deferInsert(1);
        tx.commit();
    }
    try {
        sql::Transaction tx(db(), true);
        deferInsert(2);
        deferInsert(1);  // fails, on PostgreSQL once it is answered
        throw std::runtime_error("recusado");
    } catch (const std::exception &) {
    }
    sql::Transaction tx(db(), true);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM T"_s).toInt(), 1);
    deferInsert(3);
    tx.commit();
    EXPECT_EQ(rows(), 2);
}

INSTANTIATE_FOR_BACKENDS(DeferredTest);

}  // namespace
