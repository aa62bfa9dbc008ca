/*
 * Opens a transaction on construction and ends it by commit() or, failing that, in the destructor.
 * m_open tells the two apart: it is cleared only after a successful commit.
 */
#include "server/database/Transaction.h"

#include "server/errors/Errors.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace server {

namespace {

QString failure(const char *step, const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    return QLatin1String(step) + u": "_s + text.section(u'\n', 0, 0).trimmed();
}

}  // namespace

Transaction::Transaction(QSqlDatabase db, bool write) : m_db(std::move(db))
{
    // QSqlDatabase::transaction() cannot ask for the immediate mode, so the statement is sent
    // directly.
    if (write && m_db.driverName() == u"QSQLITE"_s) {
        QSqlQuery begin(m_db);
        if (!begin.exec(u"BEGIN IMMEDIATE"_s))
            throw DatabaseError(failure("BEGIN IMMEDIATE", begin.lastError()));
    } else if (!m_db.transaction()) {
        throw DatabaseError(failure("BEGIN", m_db.lastError()));
    }
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_db.commit()) {
        // The text is taken before the throw, as the rollback during unwinding may replace the
        // last error.
        const QString detail = failure("COMMIT", m_db.lastError());
        throw DatabaseError(detail);  // the destructor still rolls back what is left
    }
    m_open = false;
}

}  // namespace server
