#pragma once

#include "tests/support/ServerFixture.h"

#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

// A test that runs once per database product, each run on a fresh database of its own.
class BackendTest : public ::testing::TestWithParam<testsupport::Backend>
{
protected:
    void SetUp() override
    {
        FISCAL_OPEN_TEST_DATABASE(m_database, GetParam());
        m_db = m_database->connection();
    }
    void TearDown() override
    {
        m_db = QSqlDatabase();
        m_database.reset();
    }

    QSqlDatabase &db() { return m_db; }
    testsupport::TestDatabase &database() { return *m_database; }

    // The single value of a query that must succeed.
    QVariant value(const QString &sql)
    {
        QSqlQuery q(m_db);
        if (!q.exec(sql) || !q.next()) {
            ADD_FAILURE() << "query failed: " << qPrintable(sql);
            return QVariant();
        }
        return q.value(0);
    }
    qint64 count(const QString &table)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }

private:
    std::unique_ptr<testsupport::TestDatabase> m_database;
    QSqlDatabase m_db;
};

inline const testsupport::Backend kAllBackends[] = {testsupport::Backend::SQLite,
                                                    testsupport::Backend::PostgreSQL};

inline std::string backendLabel(const ::testing::TestParamInfo<testsupport::Backend> &info)
{
    return testsupport::backendName(info.param).toStdString();
}

#define INSTANTIATE_FOR_BACKENDS(suite) \
    INSTANTIATE_TEST_SUITE_P(Backends, suite, ::testing::ValuesIn(kAllBackends), backendLabel)
