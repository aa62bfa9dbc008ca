#include "server/database/PgConnection.h"

#include "server/database/PgCursorRows.h"
#include "server/database/PgRows.h"
#include "server/database/PgSupport.h"

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace sql {

using namespace pg;

namespace {

void ignoreNotice(void *, const char *) {}

}  // namespace

QByteArray numberedPlaceholders(const QByteArray &sql, int *count)
{
    QByteArray out;
    out.reserve(sql.size() + 16);
    int n = 0;
    char quote = 0;
    for (const char c : sql) {
        if (quote) {
            quote = c == quote ? 0 : quote;  // a doubled quote closes and reopens: same result
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '?') {
            out.append('$').append(QByteArray::number(++n));
            continue;
        }
        out.append(c);
    }
    if (count)
        *count = n;
    return out;
}

std::unique_ptr<Connection> PgConnection::open(const PgSettings &settings)
{
    const QByteArray port = QByteArray::number(settings.port);
    const QByteArray values[] = {settings.host.toUtf8(),    port,
                                 settings.user.toUtf8(),    settings.database.toUtf8(),
                                 QByteArrayLiteral("5"),    QByteArrayLiteral("fiscal-server"),
                                 QByteArrayLiteral("UTF8"), settings.password.toUtf8()};
    // ISO dates and the shortest exact text of doubles, whatever the server's defaults.
    const QByteArray options = QByteArrayLiteral("-c DateStyle=ISO,YMD -c extra_float_digits=1");
    std::vector<const char *> keys{
        "host", "port", "user", "dbname", "connect_timeout", "application_name", "client_encoding"};
    std::vector<const char *> texts;
    for (size_t i = 0; i < keys.size(); ++i)
        texts.push_back(values[i].constData());
    if (!settings.password.isEmpty()) {
        keys.push_back("password");
        texts.push_back(values[7].constData());
    }
    keys.push_back("options");
    texts.push_back(options.constData());
    keys.push_back(nullptr);
    texts.push_back(nullptr);
    PGconn *conn = PQconnectdbParams(keys.data(), texts.data(), 0);
    if (!conn)
        throw DatabaseError(u"sem memória para a conexão"_s);
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString reason = connectionText(conn);
        PQfinish(conn);
        throw DatabaseError(reason);
    }
    PQsetNoticeProcessor(conn, ignoreNotice, nullptr);
    return std::unique_ptr<Connection>(new PgConnection(conn));
}

PgConnection::~PgConnection()
{
    PQfinish(m_conn);
}

bool PgConnection::isBroken() const
{
    return PQstatus(m_conn) == CONNECTION_BAD;
}

[[noreturn]] void PgConnection::fail(const QByteArray &sql, PGresult *result)
{
    m_failed = true;
    const DatabaseError error = errorOf(sql, result, m_conn);
    PQclear(result);
    throw error;
}

QByteArray PgConnection::nameFor(const QByteArray &sql, bool inPipeline)
{
    if (const auto it = m_names.constFind(sql); it != m_names.cend())
        return *it;
    const QByteArray name = "s" + QByteArray::number(++m_lastName);
    int count = 0;
    const QByteArray numbered = numberedPlaceholders(sql, &count);
    if (inPipeline) {
        if (PQsendPrepare(m_conn, name.constData(), numbered.constData(), count, nullptr) != 1)
            fail(sql, nullptr);
        m_pending.push_back({sql, {}, Pending::Kind::Prepare});
    } else {
        PGresult *result =
            PQprepare(m_conn, name.constData(), numbered.constData(), count, nullptr);
        if (!result || PQresultStatus(result) != PGRES_COMMAND_OK)
            fail(sql, result);
        PQclear(result);
    }
    return *m_names.insert(sql, name);
}

Rows PgConnection::run(QStringView sql, const Params &params)
{
    const QByteArray text = sql.toUtf8();
    if (m_inPipeline) {
        // Behind what was sent before it (a BEGIN, deferred statements), in one round trip.
        std::optional<Rows> rows;
        send(text, params, [&rows](Rows &result) { rows.emplace(std::move(result)); });
        flush();
        if (!rows)
            throw DatabaseError(connectionText(m_conn));
        return std::move(*rows);
    }
    const QByteArray name = nameFor(text, false);
    const ParamTexts values(text, params);
    PGresult *result = PQexecPrepared(m_conn, name.constData(), values.count(), values.values(),
                                      nullptr, nullptr, 0);
    if (!result || !succeeded(result))
        fail(text, result);
    return Rows(std::make_unique<PgRows>(result), text);
}

// One cursor name per connection keeps each DECLARE text the same from call to call, so it
// is prepared once like any statement; a second streamed read closes the first's cursor.
Rows PgConnection::runStreamed(QStringView sql, const Params &params)
{
    const QLatin1String cursor(PgCursorRows::kCursor);
    if (m_cursorOpen)
        run(QString(u"CLOSE " + cursor));
    run(QString(u"DECLARE " + cursor + u" NO SCROLL CURSOR FOR " + sql), params);
    m_cursorOpen = true;
    return Rows(std::make_unique<PgCursorRows>(*this), sql.toUtf8());
}

void PgConnection::simple(const char *sql)
{
    PGresult *result = PQexec(m_conn, sql);
    if (!result || !succeeded(result))
        fail(QByteArray(sql), result);
    PQclear(result);
}

void PgConnection::execute(QStringView sql)
{
    flush();
    simple(sql.toUtf8().constData());
}

void PgConnection::begin(bool write)
{
    // Sent with the first statement: a dropped connection shows there (see RpcHandler).
    sendSimple("BEGIN", false);
    m_writing = write;
    m_failed = false;
    m_cursorOpen = false;  // a cursor ends with its transaction
}

void PgConnection::commit()
{
    // Deferred statements are answered first: their checks must pass before anything
    // commits (so a COMMIT never rides in their batch).
    if (m_deferredUnanswered || m_writing)
        flush();
    if (m_failed)
        throw DatabaseError(u"COMMIT: a transação tinha falhado e foi desfeita"_s);
    if (!m_writing) {
        // Nothing to keep: its answer is read with the next request's first statement.
        sendSimple("COMMIT", true);
        sync();
        return;
    }
    PGresult *result = PQexec(m_conn, "COMMIT");
    if (!result || !succeeded(result))
        fail(QByteArrayLiteral("COMMIT"), result);
    // A transaction a failed statement had aborted ends in a rollback that reports success.
    const bool rolledBack = qstrcmp(PQcmdStatus(result), "ROLLBACK") == 0;
    PQclear(result);
    if (rolledBack)
        throw DatabaseError(u"COMMIT: a transação tinha falhado e foi desfeita"_s);
}

void PgConnection::rollback() noexcept
{
    if (isBroken())
        return;  // the server ended the transaction when it lost the connection
    try {
        for (Pending &pending : m_pending) {
            pending.check = {};  // their callers are gone: only the answers are read
            pending.quiet = true;
        }
        // A batch of its own: one a failure has aborted would skip the ROLLBACK too.
        if (m_unsynced)
            sync();
        sendSimple("ROLLBACK", true);
        sync();
    } catch (...) {
        // Closing the connection ends the transaction too.
    }
}

}  // namespace sql
