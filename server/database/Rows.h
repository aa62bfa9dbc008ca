#pragma once

#include "server/database/CivilDate.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

namespace sql {

// What a driver gives for one executed statement: its rows, read forward, and how many rows
// it changed. Column reads are valid until the next next().
class RowSource
{
public:
    virtual ~RowSource() = default;

    virtual bool next() = 0;
    virtual int columnCount() const = 0;
    virtual QByteArrayView columnName(int column) const = 0;
    virtual bool isNull(int column) const = 0;
    // The cell as text, as stored: UTF-8 for texts, the product's text form otherwise.
    virtual QByteArrayView utf8(int column) const = 0;
    virtual double number(int column) const = 0;  // 0 for a text that is not a number
    virtual qint64 integer(int column) const = 0;
    virtual qint64 rowsAffected() const = 0;
};

// The result of one statement, with typed reads of its columns (numbered from 0).
class Rows final
{
public:
    Rows(std::unique_ptr<RowSource> source, QByteArray sql);
    Rows(Rows &&) noexcept;
    Rows &operator=(Rows &&) noexcept;
    ~Rows();

    bool next() { return m_source->next(); }
    int columnCount() const { return m_source->columnCount(); }
    QByteArrayView columnName(int column) const { return m_source->columnName(column); }
    // Ignoring case; -1 when absent. The search starts at `likely`, where a caller reading
    // the columns in the order it selected them finds each at once.
    int columnIndex(QAnyStringView name, int likely = 0) const;

    bool isNull(int column) const { return m_source->isNull(column); }
    QByteArrayView utf8(int column) const { return m_source->utf8(column); }
    QString text(int column) const;  // "" for NULL
    double number(int column) const { return m_source->number(column); }
    qint64 integer(int column) const { return m_source->integer(column); }
    std::optional<CivilDate> date(int column) const;  // nullopt for NULL or not a date
    qint64 rowsAffected() const { return m_source->rowsAffected(); }

    const QByteArray &sql() const { return m_sql; }

private:
    std::unique_ptr<RowSource> m_source;
    QByteArray m_sql;
};

}  // namespace sql
