/*
 * Turns libpq's results into DatabaseErrors and parameters into the arrays libpq reads.
 */
#include "server/database/PgSupport.h"

using namespace Qt::StringLiterals;

namespace sql::pg {

QString connectionText(PGconn *conn)
{
    return firstLine(QString::fromUtf8(PQerrorMessage(conn)));
}

DatabaseError errorOf(const QByteArray &sql, PGresult *result, PGconn *conn)
{
    // With no result (the send itself failed) there is no SQLSTATE, and the reason comes from the
    // connection.
    const char *code = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char *text = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return DatabaseError::ofStatement(sql, QString::fromLatin1(code ? code : ""),
                                      text ? QString::fromUtf8(text) : connectionText(conn));
}

bool succeeded(PGresult *result)
{
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

ParamTexts::ParamTexts(const QByteArray &sql, const Params &params)
{
    m_texts.reserve(params.size());
    for (const Param &p : params) {
        // NULLs get a text too, so that both arrays keep the index of params.
        m_texts.append(p.asText());
        if (p.kind() == Param::Kind::Text && m_texts.last().contains('\0'))
            throw DatabaseError::ofStatement(sql, {}, u"texto com o caractere nulo"_s);
    }
    // These pointers borrow from m_texts, so the object must outlive the libpq call. An empty text
    // still has a non-null pointer and so stays distinct from NULL.
    for (qsizetype i = 0; i < params.size(); ++i)
        m_values.append(params.at(i).isNull() ? nullptr : m_texts.at(i).constData());
}

}  // namespace sql::pg
