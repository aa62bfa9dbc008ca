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

AuditBatch::AuditBatch(MethodContext &ctx) : m_ctx(ctx) {}

AuditBatch::~AuditBatch() = default;

void AuditBatch::add(const QString &table, const AuditRecord &key, char op,
                     const AuditRecord &oldRow, const AuditRecord &newRow)
{
    // The key and user columns are bounded; a longer text is cut rather than failing the save.
    m_params << localNow() << table << jsonText(key, 200) << QString(QLatin1Char(op))
             << jsonText(oldRow) << jsonText(newRow) << m_ctx.user.left(60);
    if (++m_rows == kRows)
        write();
}

void AuditBatch::write()
{
    if (m_rows == 0)
        return;
    // IDAUDITLOG is the table's own automatic key; it numbers the rows in VALUES order.
    QString sql =
        u"INSERT INTO AUDITLOG (DTREGISTRO, NMTABELA, DSCHAVE, IDOPERACAO, "
        u"DSVALORANTIGO, DSVALORNOVO, NMUSUARIO) VALUES "_s;
    for (int row = 0; row < m_rows; ++row)
        sql += row == 0 ? u"(?, ?, ?, ?, ?, ?, ?)"_s : u", (?, ?, ?, ?, ?, ?, ?)"_s;
    m_ctx.db.defer(sql, m_params);
    m_params.clear();
    m_rows = 0;
}

void writeAudit(MethodContext &ctx, const QString &table, const AuditRecord &key, char op,
                const AuditRecord &oldRow, const AuditRecord &newRow)
{
    AuditBatch one(ctx);
    one.add(table, key, op, oldRow, newRow);
    one.write();
}

}  // namespace server
