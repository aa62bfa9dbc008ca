#include "server/delta/AuditLog.h"

#include "server/database/CivilDate.h"
#include "server/rpc/MethodContext.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace server {

namespace {

sql::Param jsonText(const AuditRecord &row, qsizetype max = -1)
{
    if (row.isEmpty())
        return {};
    const QByteArray json = row.json();
    return max < 0 ? sql::Param::utf8(json) : sql::Param(QString::fromUtf8(json).left(max));
}

// The server's local time. The zone's offset is looked up once a minute per thread rather
// than for every row: each look-up takes a process-wide lock and rereads the zone file.
sql::Param localNow()
{
    thread_local qint64 nextLookUp = 0;
    thread_local qint64 offsetMs = 0;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now >= nextLookUp) {
        offsetMs = qint64(QDateTime::currentDateTime().offsetFromUtc()) * 1000;
        nextLookUp = now + 60 * 1000;
    }
    return sql::Param::date(QDateTime::fromMSecsSinceEpoch(now + offsetMs, Qt::UTC));
}

}  // namespace

void writeAudit(MethodContext &ctx, const QString &table, const AuditRecord &key, char op,
                const AuditRecord &oldRow, const AuditRecord &newRow)
{
    // IDAUDITLOG is the table's own automatic key.
    static const QString sql =
        u"INSERT INTO AUDITLOG (DTREGISTRO, NMTABELA, DSCHAVE, IDOPERACAO, DSVALORANTIGO, "
        u"DSVALORNOVO, NMUSUARIO) VALUES (?, ?, ?, ?, ?, ?, ?)"_s;
    // The key and user columns are bounded; a longer text is cut rather than failing the save.
    ctx.db.defer(sql, {localNow(), table, jsonText(key, 200), QString(QLatin1Char(op)),
                       jsonText(oldRow), jsonText(newRow), ctx.caller.left(60)});
}

}  // namespace server
