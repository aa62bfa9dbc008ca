#pragma once

#include "server/database/Rows.h"

#include <optional>

namespace sql {

class Connection;

// The rows of a PostgreSQL cursor, fetched kBatch at a time as they are read, so a long
// result never sits whole in the server's memory (PgConnection::runStreamed). A batch's
// cells are valid until the next next(), as with any row source.
class PgCursorRows final : public RowSource
{
public:
    static constexpr const char *kCursor = "fiscal_linhas";
    static constexpr int kBatch = 4000;

    explicit PgCursorRows(Connection &db);  // fetches the first batch (the columns)

    bool next() override;
    int columnCount() const override { return m_batch->columnCount(); }
    QByteArrayView columnName(int column) const override { return m_batch->columnName(column); }
    bool isNull(int column) const override { return m_batch->isNull(column); }
    QByteArrayView utf8(int column) const override { return m_batch->utf8(column); }
    double number(int column) const override { return m_batch->number(column); }
    qint64 integer(int column) const override { return m_batch->integer(column); }
    qint64 rowsAffected() const override { return 0; }

private:
    void fetch();

    Connection &m_db;
    std::optional<Rows> m_batch;
    int m_rowsInBatch = 0;
};

}  // namespace sql
