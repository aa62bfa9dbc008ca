#pragma once

#include "server/database/Rows.h"

#include <libpq-fe.h>

namespace sql {

// The rows of one PostgreSQL result, in text form (dates "yyyy-MM-dd HH:mm:ss[.f]",
// doubles in their shortest exact text). Owns the result.
class PgRows final : public RowSource
{
public:
    explicit PgRows(PGresult *result) : m_result(result) {}
    ~PgRows() override { PQclear(m_result); }

    PgRows(const PgRows &) = delete;
    PgRows &operator=(const PgRows &) = delete;

    bool next() override { return ++m_row < PQntuples(m_result); }
    int columnCount() const override { return PQnfields(m_result); }
    QByteArrayView columnName(int column) const override;
    bool isNull(int column) const override { return PQgetisnull(m_result, m_row, column) == 1; }
    QByteArrayView utf8(int column) const override;
    double number(int column) const override;
    qint64 integer(int column) const override;
    qint64 rowsAffected() const override;

private:
    PGresult *m_result;
    int m_row = -1;
};

}  // namespace sql
