#pragma once

#include "db/Csv.h"
#include "db/TableDef.h"
#include "server/database/Connection.h"

#include <QDateTime>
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
    Inserter(sql::Connection &db, const QString &table, const QStringList &columns);
    ~Inserter();
    void add(const QVariantList &values);
    void finish();
    int count() const { return m_count; }

private:
    void flush();
    QString statement(qsizetype rows) const;

    sql::Connection &m_db;
    QString m_table;
    QStringList m_columns;
    QVariantList m_pending;
    int m_count = 0;
};

// Inserts a handful of literal rows (the demo data).
void insertRows(sql::Connection &db, const QString &table, const QStringList &columns,
                const QList<QVariantList> &rows);

// The single number a COUNT(*) answers.
qint64 countOf(sql::Connection &db, const QString &sql, const sql::Params &params = {});

// Runs body once per database under the mark name; false when it had run already.
bool runOnce(sql::Connection &db, const QString &mark, const std::function<void()> &body);

CsvTable table(const QString &file);
QVariant textOrNull(const QString &text);  // "" -> NULL
// Dates are written as civil text (yyyy-MM-ddTHH:mm:ss.zzz), the form the server's delta
// resolver writes, so every row reads back the same on both products.
QString dateText(const QDateTime &when);
QVariant day(int year, int month, int dayOfMonth);

void loadReference(sql::Connection &db);
enum class NcmRows { All, ExceptionsOnly };
void loadNcm(sql::Connection &db, NcmRows which);
void loadDemoRegistries(sql::Connection &db);
void loadDemoTaxes(sql::Connection &db);
void loadDemoCst(sql::Connection &db);
void loadDemoRules(sql::Connection &db);

}  // namespace db::seed
