/*
 * Keeps one CHAVESEQ row per sequence name; nextKey and raiseKey both create the row at 0 when it
 * is missing, so no sequence needs setting up first.
 */
#include "db/Keys.h"

#include "server/database/DatabaseError.h"

namespace db {

namespace {

void ensureRow(sql::Connection &db, const QString &name)
{
    db.run(QStringLiteral("INSERT INTO CHAVESEQ (NMCHAVE, NRULTIMO) VALUES (?, 0) "
                          "ON CONFLICT (NMCHAVE) DO NOTHING"),
           {name});
}

}  // namespace

qint64 nextKey(sql::Connection &db, const QString &name)
{
    ensureRow(db, name);
    // Updating before reading means the value read is this transaction's own: a new row goes from
    // 0 to 1 and 1 is returned.
    db.run(QStringLiteral("UPDATE CHAVESEQ SET NRULTIMO = NRULTIMO + 1 WHERE NMCHAVE = ?"), {name});
    sql::Rows last =
        db.run(QStringLiteral("SELECT NRULTIMO FROM CHAVESEQ WHERE NMCHAVE = ?"), {name});
    if (!last.next() || last.isNull(0)) {
        throw sql::DatabaseError(
            QStringLiteral("Sequência %1 não encontrada no banco de dados.").arg(name));
    }
    return last.integer(0);
}

void raiseKey(sql::Connection &db, const QString &name, qint64 value)
{
    ensureRow(db, name);
    // The last condition stops a sequence from moving back: at 7, a value of 5 changes nothing.
    db.run(QStringLiteral("UPDATE CHAVESEQ SET NRULTIMO = ? WHERE NMCHAVE = ? AND NRULTIMO < ?"),
           {value, name, value});
}

QString tenDigits(qint64 number)
{
    return QStringLiteral("%1").arg(number, 10, 10, QLatin1Char('0'));
}

}  // namespace db
