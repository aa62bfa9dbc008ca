#pragma once

#include "server/DatabaseSetup.h"

#include <QString>
#include <QTemporaryDir>

// The database a server benchmark runs on, with the demo data: a fresh SQLite file, or the
// database FISCAL_BENCH_DATABASE names (a database URL, PostgreSQL for production figures).
class DemoDatabase
{
public:
    DemoDatabase()
    {
        const QString given = qEnvironmentVariable("FISCAL_BENCH_DATABASE");
        if (given.isEmpty())
            m_url.path = m_dir.filePath(QStringLiteral("bench.sqlite"));
        else
            m_url = server::DatabaseUrl::parse(given);
        server::prepareDatabase(m_url, QStringLiteral("demo"));
    }
    const server::DatabaseUrl &url() const { return m_url; }

private:
    QTemporaryDir m_dir;
    server::DatabaseUrl m_url;
};
