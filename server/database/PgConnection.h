#pragma once

#include "server/database/Connection.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <deque>
#include <memory>

struct pg_conn;
struct pg_result;

namespace sql {

struct PgSettings
{
    QString host;
    int port = 5432;
    QString user;
    QString password;  // empty: libpq's own (PGPASSWORD, .pgpass)
    QString database;
};

// A connection to PostgreSQL through libpq. Values travel apart from the SQL text (text
// parameters, never spliced in); each SQL text is prepared once under a name of its own.
// Deferred statements go out in pipeline mode, many per round trip.
class PgConnection final : public Connection
{
public:
    // Throws DatabaseError with the first line of libpq's reason (never the password).
    static std::unique_ptr<Connection> open(const PgSettings &settings);
    ~PgConnection() override;

    Product product() const override { return Product::PostgreSQL; }
    Rows run(QStringView sql, const Params &params = {}) override;
    void execute(QStringView sql) override;
    void defer(QStringView sql, const Params &params, RowCheck check = {}) override;
    void flush() override;
    void begin(bool write) override;
    void commit() override;
    void rollback() noexcept override;
    bool isBroken() const override;
    void setBusyTimeout(std::chrono::milliseconds) override {}

private:
    // A statement sent in the pipeline whose result is still to be read.
    struct Pending
    {
        QByteArray sql;
        RowCheck check;
        bool prepare = false;  // the Parse of a new statement: no check, forgotten on failure
    };

    explicit PgConnection(pg_conn *conn) : m_conn(conn) {}
    QByteArray nameFor(const QByteArray &sql, bool inPipeline);  // prepares a new text
    void send(const QByteArray &sql, const Params &params, RowCheck check);
    void readPending(Pending &pending, std::exception_ptr &failure);
    [[noreturn]] void fail(const QByteArray &sql, pg_result *result);
    void simple(const char *sql);

    pg_conn *m_conn;
    QHash<QByteArray, QByteArray> m_names;  // SQL text -> prepared statement name
    std::deque<Pending> m_pending;
    bool m_inPipeline = false;
    bool m_skipChecks = false;
    int m_lastName = 0;
};

// "?" to "$1", "$2" ... outside quotes; count receives the number of parameters.
QByteArray numberedPlaceholders(const QByteArray &sql, int *count);

}  // namespace sql
