#include "server/delta/AuditLog.h"

#include "server/database/Sql.h"
#include "server/rpc/MethodContext.h"

#include <QDateTime>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace server {

namespace {

QVariant jsonText(const QJsonObject &row, qsizetype max = -1)
{
    if (row.isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    const QString text = QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact));
    return max < 0 ? text : text.left(max);
}

}  // namespace

void writeAudit(MethodContext &ctx, const QString &table, const QJsonObject &key, char op,
                const QJsonObject &oldRow, const QJsonObject &newRow)
{
    // IDAUDITLOG is the table's own automatic key.
    static const QString sql =
        u"INSERT INTO AUDITLOG (DTREGISTRO, NMTABELA, DSCHAVE, IDOPERACAO, DSVALORANTIGO, "
        u"DSVALORNOVO, NMUSUARIO) VALUES (?, ?, ?, ?, ?, ?, ?)"_s;
    // The key and user columns are bounded; a longer text is cut rather than failing the save.
    exec(ctx.db, sql,
         {civilText(QDateTime::currentDateTime()), table, jsonText(key, 200),
          QString(QLatin1Char(op)), jsonText(oldRow), jsonText(newRow), ctx.user.left(60)});
}

}  // namespace server
