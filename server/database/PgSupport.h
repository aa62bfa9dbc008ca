#pragma once

#include "server/database/DatabaseError.h"
#include "server/database/Param.h"

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>

#include <libpq-fe.h>

// What the PostgreSQL driver's files share: results read as success or failure, and the
// parameters in libpq's form.
namespace sql::pg {

QString connectionText(PGconn *conn);  // the first line of libpq's last reason
DatabaseError errorOf(const QByteArray &sql, PGresult *result, PGconn *conn);
bool succeeded(PGresult *result);

// The parameters as libpq takes them: text values, NULL as a null pointer. A text holding a
// NUL is refused (DatabaseError): libpq's texts end at it, so it would be stored cut short.
class ParamTexts
{
public:
    ParamTexts(const QByteArray &sql, const Params &params);
    int count() const { return int(m_values.size()); }
    const char *const *values() const { return m_values.constData(); }

private:
    QVarLengthArray<QByteArray, 16> m_texts;
    QVarLengthArray<const char *, 16> m_values;
};

}  // namespace sql::pg
