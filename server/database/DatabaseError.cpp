#include "server/database/DatabaseError.h"

using namespace Qt::StringLiterals;

namespace sql {

QString firstLine(const QString &text)
{
    const qsizetype end = text.indexOf(u'\n');
    return (end < 0 ? text : text.left(end)).trimmed();
}

QString statementHead(QByteArrayView sql)
{
    return QString::fromUtf8(sql.first(std::min<qsizetype>(sql.size(), 200)))
        .simplified()
        .section(u' ', 0, 2);
}

DatabaseError DatabaseError::ofStatement(QByteArrayView sql, const QString &code,
                                         const QString &driverText)
{
    QString detail = statementHead(sql) + u": "_s;
    if (!code.isEmpty())
        detail += u'[' + code + u"] "_s;
    return DatabaseError(detail + firstLine(driverText));
}

}  // namespace sql
