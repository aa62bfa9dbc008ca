#include "db/SeedSupport.h"

#include "db/Error.h"
#include "db/Seed.h"
#include "db/Sql.h"

#include <QDateTime>
#include <QSqlError>

namespace db::seed {

namespace {
constexpr qsizetype kBatchRows = 200;
}

Inserter::Inserter(QSqlDatabase &db, const QString &table, const QStringList &columns)
    : m_db(db), m_table(table), m_columns(columns)
{}

Inserter::~Inserter()
{
    Q_ASSERT_X(m_pending.isEmpty() || std::uncaught_exceptions() > 0, "Inserter",
               "rows added without finish()");
}

QString Inserter::statement(qsizetype rows) const
{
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
    QSqlQuery query(m_db);
    bool ok = query.prepare(statement(rows));
    for (qsizetype i = 0; ok && i < m_pending.size(); ++i)
        query.bindValue(int(i), m_pending[i]);
    if (!ok || !query.exec()) {
        throw Error(QStringLiteral("Falha na carga da tabela %1, linhas %2 a %3: %4")
                        .arg(m_table)
                        .arg(m_count + 1)
                        .arg(m_count + rows)
                        .arg(query.lastError().text()));
    }
    m_count += int(rows);
    m_pending.clear();
}

void insertRows(QSqlDatabase &db, const QString &table, const QStringList &columns,
                const QList<QVariantList> &rows)
{
    Inserter ins(db, table, columns);
    for (const QVariantList &row : rows)
        ins.add(row);
    ins.finish();
}

bool runOnce(QSqlDatabase &db, const QString &mark, const std::function<void()> &body)
{
    bool ran = false;
    inTransaction(db, [&] {
        if (productOf(db) == Product::Postgres)
            run(db, QStringLiteral("SELECT pg_advisory_xact_lock(80901)"));
        const QVariant done = scalar(
            db, QStringLiteral("SELECT COUNT(*) FROM CARGAINICIAL WHERE NMCARGA = ?"), {mark});
        if (done.toInt() > 0)
            return;
        body();
        run(db, QStringLiteral("INSERT INTO CARGAINICIAL (NMCARGA, DTCARGA) VALUES (?, ?)"),
            {mark, dateText(QDateTime::currentDateTime())});
        ran = true;
    });
    return ran;
}

CsvTable table(const QString &file)
{
    return CsvTable::load(seedFile(file));
}

QVariant textOrNull(const QString &text)
{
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
