/*
 * Tests the database with a trivial query and turns the outcome into a JSON body and a reason for
 * the log. selectOne() reports success as an empty string, and checkHealth() derives everything
 * else from that.
 */
#include "server/transport/Health.h"

#include "server/database/WorkerConnections.h"
#include "server/errors/Errors.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace server {

namespace {

QString selectOne(WorkerConnections &connections)
{
    try {
        QSqlDatabase db = connections.acquire();
        QSqlQuery query(db);
        if (query.exec(u"SELECT 1"_s) && query.next())
            return {};
        // Driver messages may span several lines; the first one alone is kept, so the reason fits
        // a one-line log entry.
        return u"o banco de dados não respondeu: %1"_s.arg(
            query.lastError().databaseText().section(u'\n', 0, 0).trimmed());
    } catch (const DatabaseError &e) {
        return e.logDetail();
    }
}

}  // namespace

QString serverVersion()
{
    return QStringLiteral(FISCAL_SERVER_VERSION);
}

HealthReport checkHealth(WorkerConnections &connections)
{
    HealthReport report;
    report.reason = selectOne(connections);
    report.ok = report.reason.isEmpty();
    QJsonObject body;
    if (report.ok) {
        body.insert(u"status"_s, u"ok"_s);
        body.insert(u"version"_s, serverVersion());
    } else {
        // selectOne() has returned, so its query and database handle no longer exist when the
        // connection is dropped.
        connections.discard();
        body.insert(u"status"_s, u"error"_s);
        // The detail (host, driver text) goes to the log line only.
        body.insert(u"reason"_s, u"O banco de dados não está acessível."_s);
    }
    report.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return report;
}

}  // namespace server
