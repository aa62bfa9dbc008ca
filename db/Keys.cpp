#include "db/Keys.h"

#include "db/Error.h"
#include "db/Sql.h"

namespace db {

namespace {

void ensureRow(QSqlDatabase &db, const QString &name)
{
    run(db,
        QStringLiteral("INSERT INTO CHAVESEQ (NMCHAVE, NRULTIMO) VALUES (?, 0) "
                       "ON CONFLICT (NMCHAVE) DO NOTHING"),
        {name});
}

}  // namespace

qint64 nextKey(QSqlDatabase &db, const QString &name)
{
    ensureRow(db, name);
    run(db, QStringLiteral("UPDATE CHAVESEQ SET NRULTIMO = NRULTIMO + 1 WHERE NMCHAVE = ?"),
        {name});
    const QVariant last =
        scalar(db, QStringLiteral("SELECT NRULTIMO FROM CHAVESEQ WHERE NMCHAVE = ?"), {name});
    if (last.isNull())
        throw Error(QStringLiteral("Sequência %1 não encontrada no banco de dados.").arg(name));
    return last.toLongLong();
}

void raiseKey(QSqlDatabase &db, const QString &name, qint64 value)
{
    ensureRow(db, name);
    run(db, QStringLiteral("UPDATE CHAVESEQ SET NRULTIMO = ? WHERE NMCHAVE = ? AND NRULTIMO < ?"),
        {value, name, value});
}

QString tenDigits(qint64 number)
{
    return QStringLiteral("%1").arg(number, 10, 10, QLatin1Char('0'));
}

}  // namespace db
