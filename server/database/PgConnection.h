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
// Deferred statements go out in pipeline mode, many per round trip, and so do BEGIN (with
// the first statement) and the end of a read-only transaction (its answer is read with
// the next request's first one): a simple read costs one round trip.
class PgConnection final : public Connection
{
public:
    // Throws DatabaseError with the first line of libpq's reason (never the password).
    static std::unique_ptr<Connection> open(const PgSettings &settings);
    ~PgConnection() override;

    Product product() const override { return Product::PostgreSQL; }
    Rows run(QStringView sql, const Params &params = {}) override;
    Rows runStreamed(QStringView sql, const Params &params = {}) override;
    void execute(QStringView sql) override;
    void defer(QStringView sql, const Params &params, RowCheck check = {}) override;
    void flush() override;
    void begin(bool write) override;
    void commit() override;
    void rollback() noexcept override;
    bool isBroken() const override;
    void setBusyTimeout(std::chrono::milliseconds) override {}

private:
    // What was sent in the pipeline and whose answer is still to be read.
    struct Pending
    {
        enum class Kind {
            Statement,
            Prepare,  // the Parse of a new statement: forgotten when it fails
            Sync,     // the end of a batch
        };
        QByteArray sql;
        RowCheck check;
        Kind kind = Kind::Statement;
        bool quiet = false;  // its failure is nobody's: the end of a finished read, a rollback
    };

    explicit PgConnection(pg_conn *conn) : m_conn(conn) {}
    QByteArray nameFor(const QByteArray &sql, bool inPipeline);  // prepares a new text
    void enterPipeline(const QByteArray &sql);
    void send(const QByteArray &sql, const Params &params, RowCheck check);
    void sendSimple(const char *sql, bool quiet);  // BEGIN, COMMIT, ROLLBACK
    void sync();
    void readPending(Pending &pending, std::exception_ptr &failure);
    [[noreturn]] void fail(const QByteArray &sql, pg_result *result);
    void simple(const char *sql);

    pg_conn *m_conn;
    QHash<QByteArray, QByteArray> m_names;  // SQL text -> prepared statement name
    std::deque<Pending> m_pending;
    bool m_inPipeline = false;
    bool m_unsynced = false;            // something sent since the last sync
    bool m_deferredUnanswered = false;  // a statement sent since the last flush
    bool m_writing = false;             // the open transaction writes
    bool m_failed = false;              // a statement of the open transaction failed
    bool m_cursorOpen = false;          // runStreamed's cursor, in the open transaction
    int m_lastName = 0;
};

// "?" to "$1", "$2" ... outside quotes; count receives the number of parameters.
QByteArray numberedPlaceholders(const QByteArray &sql, int *count);

}  // namespace sql
