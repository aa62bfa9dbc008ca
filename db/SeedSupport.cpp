#include "db/SeedSupport.h"

#include "db/Error.h"
#include "db/Seed.h"
#include "db/Sql.h"

#include <QDateTime>
#include <QSqlError>

namespace db::seed {

Inserter::Inserter(QSqlDatabase &db, const QString &table, const QStringList &columns)
    : m_query(db), m_table(table)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, columns.join(u','), marks.join(u','));
    if (!m_query.prepare(sql)) {
        throw Error(QStringLiteral("Falha ao preparar a carga da tabela %1: %2")
                        .arg(table, m_query.lastError().text()));
    }
}

void Inserter::add(const QVariantList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        m_query.bindValue(int(i), values[i]);
    if (!m_query.exec()) {
        throw Error(QStringLiteral("Falha na carga da tabela %1, linha %2: %3")
                        .arg(m_table)
                        .arg(m_count + 1)
                        .arg(m_query.lastError().text()));
    }
    ++m_count;
}

void insertRows(QSqlDatabase &db, const QString &table, const QStringList &columns,
                const QList<QVariantList> &rows)
{
    Inserter ins(db, table, columns);
    for (const QVariantList &row : rows)
        ins.add(row);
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
            {mark, QDateTime::currentDateTime()});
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

QDateTime day(int year, int month, int dayOfMonth)
{
    return QDate(year, month, dayOfMonth).startOfDay();
}

}  // namespace db::seed
