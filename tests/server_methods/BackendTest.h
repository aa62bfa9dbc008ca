#pragma once

#include "ScratchDatabase.h"

#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

// A test that runs once per database product, each run on a scratch database of its own.
class BackendTest : public ::testing::TestWithParam<ScratchDatabase::Backend>
{
protected:
    void SetUp() override
    {
        m_scratch = std::make_unique<ScratchDatabase>(GetParam());
        REQUIRE_SCRATCH_DATABASE(*m_scratch);
    }
    void TearDown() override { m_scratch.reset(); }

    QSqlDatabase &db() { return m_scratch->db(); }
    ScratchDatabase &scratch() { return *m_scratch; }

    // The single value of a query that must succeed.
    QVariant value(const QString &sql)
    {
        QSqlQuery q(db());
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
    std::unique_ptr<ScratchDatabase> m_scratch;
};

inline std::string backendLabel(const ::testing::TestParamInfo<ScratchDatabase::Backend> &info)
{
    return ScratchDatabase::backendName(info.param).toStdString();
}

#define INSTANTIATE_FOR_BACKENDS(suite) \
    INSTANTIATE_TEST_SUITE_P(Backends, suite, ::testing::ValuesIn(kAllBackends), backendLabel)
