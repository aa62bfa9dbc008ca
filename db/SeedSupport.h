#pragma once

#include "db/Csv.h"
#include "db/TableDef.h"

#include <QDateTime>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

// Helpers shared by the seed loaders; not part of the library's interface.
namespace db::seed {

inline QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
inline QVariant nullText()
{
    return QVariant(QMetaType::fromType<QString>());
}
inline QVariant nullDate()
{
    return QVariant(QMetaType::fromType<QString>());
}

// Inserts the rows of one table in multi-row statements: one round trip per batch keeps
// the load of the NCM and municipality tables short on a networked PostgreSQL.
// finish() writes the last batch; every loader calls it.
class Inserter
{
public:
    Inserter(QSqlDatabase &db, const QString &table, const QStringList &columns);
    ~Inserter();
    void add(const QVariantList &values);
    void finish();
    int count() const { return m_count; }

private:
    void flush();
    QString statement(qsizetype rows) const;

    QSqlDatabase &m_db;
    QString m_table;
    QStringList m_columns;
    QVariantList m_pending;
    int m_count = 0;
};

// Inserts a handful of literal rows (the demo data).
void insertRows(QSqlDatabase &db, const QString &table, const QStringList &columns,
                const QList<QVariantList> &rows);

// Runs body once per database under the mark name; false when it had run already.
bool runOnce(QSqlDatabase &db, const QString &mark, const std::function<void()> &body);

CsvTable table(const QString &file);
QVariant textOrNull(const QString &text);  // "" -> NULL
// Dates are written as civil text (yyyy-MM-ddTHH:mm:ss.zzz), the form the server's delta
// resolver writes, so every row reads back the same on both products.
QString dateText(const QDateTime &when);
QVariant day(int year, int month, int dayOfMonth);

void loadReference(QSqlDatabase &db);
void loadDemoRegistries(QSqlDatabase &db);
void loadDemoTaxes(QSqlDatabase &db);
void loadDemoCst(QSqlDatabase &db);
void loadDemoRules(QSqlDatabase &db);

}  // namespace db::seed
