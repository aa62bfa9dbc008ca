#pragma once

#include <QByteArray>
#include <QString>

namespace server {

class WorkerConnections;

struct HealthReport
{
    bool ok = false;
    QByteArray body;  // {"status":"ok","version":...} or {"status":"error","reason":...}
    QString reason;   // empty when ok
};

// Asks the calling worker's connection for SELECT 1; a failing connection is dropped so
// the next request opens a new one.
HealthReport checkHealth(WorkerConnections &connections);

QString serverVersion();

}  // namespace server
