#include "server/transport/Health.h"

#include "server/database/Connection.h"
#include "server/database/DatabaseError.h"
#include "server/database/WorkerConnections.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace server {

namespace {

QString selectOne(WorkerConnections &connections)
{
    for (int attempt = 0;; ++attempt) {
        sql::Connection *db = nullptr;
        try {
            db = &connections.acquire();
            if (db->run(u"SELECT 1"_s).next())
                return {};
            return u"o banco de dados não respondeu"_s;
        } catch (const sql::DatabaseError &e) {
            // A connection the database dropped is found out here: one more try on a new one.
            if (attempt > 0 || !db || !db->isBroken())
                return e.detail();
            connections.discard();
        }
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
        connections.discard();
        body.insert(u"status"_s, u"error"_s);
        // The detail (host, driver text) goes to the log line only.
        body.insert(u"reason"_s, u"O banco de dados não está acessível."_s);
    }
    report.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return report;
}

}  // namespace server
