#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {

// A CSV file read whole: a header line and data rows (RFC 4180 quoting, "" inside a
// quoted field, line breaks inside quotes, optional UTF-8 BOM). Blank lines are skipped.
class CsvTable
{
public:
    static CsvTable parse(const QString &text);
    static CsvTable load(const QString &path);  // throws sql::DatabaseError when unreadable

    const QStringList &header() const { return m_header; }
    qsizetype rowCount() const { return m_rows.size(); }
    // The cell of a row by column name; empty when the row is short.
    QString value(qsizetype row, const QString &column) const;
    int column(const QString &name) const;  // -1 when absent

private:
    QStringList m_header;
    QList<QStringList> m_rows;
    QHash<QString, int> m_index;
};

}  // namespace db
