/*
 * Turns rows into batched INSERT statements and runs each named load at most once per database.
 * Inserter collects values in one flat list and writes them when a batch fills or finish() is
 * called. runOnce() puts the check, the load and its mark in a single transaction.
 */
#include "db/SeedSupport.h"

#include "db/Seed.h"
#include "server/database/DatabaseError.h"
#include "server/database/Transaction.h"

#include <QDateTime>

#include <chrono>

namespace db::seed {

namespace {
// Every value is a bound parameter, so a five-column table binds 1000 per full batch.
constexpr qsizetype kBatchRows = 200;
}

Inserter::Inserter(sql::Connection &db, const QString &table, const QStringList &columns)
    : m_db(db), m_table(table), m_columns(columns)
{}

Inserter::~Inserter()
{
    // Leftover rows are tolerated only while an exception unwinds the stack, when finish() was
    // never reached.
    Q_ASSERT_X(m_pending.isEmpty() || std::uncaught_exceptions() > 0, "Inserter",
               "rows added without finish()");
}

QString Inserter::statement(qsizetype rows) const
{
    // Two columns and three rows give (?,?),(?,?),(?,?).
    QStringList marks(m_columns.size(), QStringLiteral("?"));
    const QString one = u'(' + marks.join(u',') + u')';
    QStringList tuples(rows, one);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(m_table, m_columns.join(u','), tuples.join(u','));
}

void Inserter::add(const QVariantList &values)
{
    Q_ASSERT(values.size() == m_columns.size());
    m_pending.append(values);
    // m_pending holds values, not rows, hence the multiplication by the column count.
    if (m_pending.size() >= kBatchRows * m_columns.size())
        flush();
}

void Inserter::finish()
{
    flush();
}

void Inserter::flush()
{
    if (m_pending.isEmpty())
        return;
    const qsizetype rows = m_pending.size() / m_columns.size();
    sql::Params params;
    params.reserve(m_pending.size());
    for (const QVariant &value : std::as_const(m_pending))
        params.append(sql::Param::fromVariant(value));
    try {
        m_db.run(statement(rows), params);
    } catch (const sql::DatabaseError &e) {
        // Rows are numbered from 1 across batches: a failure in the second full batch reports 201
        // to 400.
        throw sql::DatabaseError(QStringLiteral("Falha na carga da tabela %1, linhas %2 a %3: %4")
                                     .arg(m_table)
                                     .arg(m_count + 1)
                                     .arg(m_count + rows)
                                     .arg(e.detail()));
    }
    // Advanced only after the statement succeeds, so count() covers written rows only.
    m_count += int(rows);
    m_pending.clear();
}

qint64 countOf(sql::Connection &db, const QString &sql, const sql::Params &params)
{
    sql::Rows rows = db.run(sql, params);
    return rows.next() ? rows.integer(0) : 0;
}

void insertRows(sql::Connection &db, const QString &table, const QStringList &columns,
                const QList<QVariantList> &rows)
{
    Inserter ins(db, table, columns);
    for (const QVariantList &row : rows)
        ins.add(row);
    ins.finish();
}

bool runOnce(sql::Connection &db, const QString &mark, const std::function<void()> &body)
{
    // The wait covers another server's reference load.
    db.setBusyTimeout(std::chrono::seconds(60));
    sql::Transaction tx(db, true);
    // The lock lasts until the transaction ends, so it must come before the count: a second server
    // waits here and then finds the mark.
    if (db.product() == sql::Product::PostgreSQL)
        db.run(QStringLiteral("SELECT pg_advisory_xact_lock(80901)"));
    const qint64 done =
        countOf(db, QStringLiteral("SELECT COUNT(*) FROM CARGAINICIAL WHERE NMCARGA = ?"), {mark});
    if (done > 0)
        return false;
    body();
    // Written in the same transaction as the rows, so the mark cannot be committed without them.
    db.run(QStringLiteral("INSERT INTO CARGAINICIAL (NMCARGA, DTCARGA) VALUES (?, ?)"),
           {mark, dateText(QDateTime::currentDateTime())});
    tx.commit();
    return true;
}

CsvTable table(const QString &file)
{
    return CsvTable::load(seedFile(file));
}

QVariant textOrNull(const QString &text)
{
    // The null keeps its string type.
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

QString dateText(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QVariant day(int year, int month, int dayOfMonth)
{
    return dateText(QDate(year, month, dayOfMonth).startOfDay());
}

}  // namespace db::seed
