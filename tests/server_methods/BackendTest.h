/*
 * Gives each test a database of its own, opened in SetUp for the backend that is the test's
 * parameter and released in TearDown. Suites derive from BackendTest and are then listed with
 * INSTANTIATE_FOR_BACKENDS, without which their TEST_P bodies would not run.
 */
#pragma once

#include "tests/support/ServerFixture.h"

#include "server/database/Connection.h"
#include "server/database/DatabaseError.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

// A test that runs once per database product, each run on a fresh database of its own.
class BackendTest : public ::testing::TestWithParam<testsupport::Backend>
{
protected:
    void SetUp() override { FISCAL_OPEN_TEST_DATABASE(m_database, GetParam()); }
    void TearDown() override { m_database.reset(); }

    sql::Connection &db() { return m_database->direct(); }
    testsupport::TestDatabase &database() { return *m_database; }

    // The single value of a query that must succeed, as text (null for NULL).
    QVariant value(const QString &statement, const sql::Params &params = {})
    {
        // A database error and a query without rows both end in the failure below, which names the
        // statement; the error adds its own detail first. The caller then gets a null value and
        // the test goes on.
        try {
            sql::Rows q = db().run(statement, params);
            if (q.next())
                return q.isNull(0) ? QVariant() : QVariant(q.text(0));
        } catch (const sql::DatabaseError &e) {
            ADD_FAILURE() << qPrintable(e.detail());
        }
        ADD_FAILURE() << "query failed: " << qPrintable(statement);
        return QVariant();
    }
    // A failed query counts as 0, with the failure already recorded by value().
    qint64 count(const QString &table)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }

private:
    std::unique_ptr<testsupport::TestDatabase> m_database;
};

inline const testsupport::Backend kAllBackends[] = {testsupport::Backend::SQLite,
                                                    testsupport::Backend::PostgreSQL};

inline std::string backendLabel(const ::testing::TestParamInfo<testsupport::Backend> &info)
{
    return testsupport::backendName(info.param).toStdString();
}

#define INSTANTIATE_FOR_BACKENDS(suite) \
    INSTANTIATE_TEST_SUITE_P(Backends, suite, ::testing::ValuesIn(kAllBackends), backendLabel)
