#pragma once

#include "server/database/DatabaseUrl.h"

#include <QCoreApplication>
#include <QString>

#include <libpq-fe.h>

#include <stdexcept>
#include <string>

// Runs `statement` on the maintenance database of the server `url` names (creating and
// dropping databases cannot run inside them); throws with the server's text on failure.
inline void onMaintenance(const server::DatabaseUrl &url, const QString &statement)
{
    const QByteArray info = QStringLiteral("host=%1 port=%2 user=%3 dbname=postgres")
                                .arg(url.host)
                                .arg(url.port)
                                .arg(url.user)
                                .toUtf8();
    PGconn *conn = PQconnectdb(info.constData());
    PGresult *result = PQexec(conn, statement.toUtf8().constData());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    const std::string why = PQerrorMessage(conn);
    PQfinish(conn);
    if (!ok)
        throw std::runtime_error(why);
}

// Drops the database `url` names, closing what is still connected to it.
inline void dropScratchPostgres(const server::DatabaseUrl &url)
{
    onMaintenance(url, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(url.database));
}

// A database of this run's own, `prefix` and the process id, on the PostgreSQL server the
// environment names (TEST_PG_HOST, TEST_PG_PORT, TEST_PG_USER), created empty.
inline server::DatabaseUrl scratchPostgres(const QString &prefix)
{
    server::DatabaseUrl url;
    url.product = server::DatabaseUrl::Product::PostgreSQL;
    url.host = qEnvironmentVariable("TEST_PG_HOST");
    if (const int port = qEnvironmentVariableIntValue("TEST_PG_PORT"))
        url.port = port;
    url.user = qEnvironmentVariable("TEST_PG_USER", QStringLiteral("postgres"));
    url.database = prefix + QStringLiteral("_%1").arg(QCoreApplication::applicationPid());
    dropScratchPostgres(url);
    onMaintenance(url, QStringLiteral("CREATE DATABASE ") + url.database);
    return url;
}
