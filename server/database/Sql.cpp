/*
 * Runs Qt SQL queries and converts cells between the database and packets. A query goes through
 * prepare(), positional binds and exec(), and packetFromQuery() then reads it to the end. Qt's
 * false returns all pass through fail(), which builds the log detail and throws. Dates travel as
 * text without an offset, so civilText() and parseStoredDate() must keep agreeing on the format.
 */
#include "server/database/Sql.h"

#include "server/errors/Errors.h"

#include <QSqlError>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace server {

namespace {

QString firstLine(const QString &text)
{
    const qsizetype end = text.indexOf(u'\n');
    return (end < 0 ? text : text.left(end)).trimmed();
}

// The statement's opening words name the table without any value (values are bound).
QString statementHead(const QString &sql)
{
    return sql.simplified().section(u' ', 0, 2);
}

[[noreturn]] void fail(const QSqlError &error, const QString &sql)
{
    // A duplicate key on "INSERT INTO t VALUES (?)" reads "INSERT INTO t: [23505] ..." on
    // PostgreSQL. The driver's own text serves only when the database gave none.
    QString detail = statementHead(sql) + u": "_s;
    if (!error.nativeErrorCode().isEmpty())
        detail += u'[' + error.nativeErrorCode() + u"] "_s;
    detail += firstLine(error.databaseText().isEmpty() ? error.driverText() : error.databaseText());
    throw DatabaseError(detail);
}

QDateTime parseStoredDate(QString text)
{
    // "2026-01-31" has 10 characters and becomes the start of that day. In "2026-01-31 08:30:00"
    // the space at index 10 becomes the T of the ISO form. Text that can't be parsed gives an
    // invalid QDateTime, which cellFromSql() turns into a null cell.
    if (text.size() == 10)
        return QDate::fromString(text, Qt::ISODate).startOfDay();
    if (text.size() > 10 && text.at(10) == u' ')
        text[10] = u'T';
    QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
    return when.isValid() ? when : QDateTime::fromString(text, Qt::ISODate);
}

}  // namespace

QString civilText(const QDateTime &when)
{
    return when.toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
}

QSqlQuery prepare(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    // Must be set before the query runs. It lets the driver skip caching rows for going back, so
    // results can be read only once, with next().
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(query.lastError(), sql);
    return query;
}

void exec(QSqlQuery &query)
{
    if (!query.exec())
        fail(query.lastError(), query.lastQuery());
}

QSqlQuery exec(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery query = prepare(db, sql);
    // Binds by position: the list must follow the order of the placeholders.
    for (const QVariant &v : binds)
        query.addBindValue(v);
    exec(query);
    return query;
}

QVariant cellFromSql(const QVariant &stored, frame::FieldType type)
{
    if (stored.isNull())
        return {};
    switch (type) {
        case frame::FieldType::String:
            return stored.toString();
        case frame::FieldType::Double:
            return stored.toDouble();
        case frame::FieldType::DateTime:
            if (stored.metaType() == QMetaType::fromType<QDateTime>())
                return stored.toDateTime();
            if (stored.metaType() == QMetaType::fromType<QDate>())
                return stored.toDate().startOfDay();
            if (const QDateTime when = parseStoredDate(stored.toString()); when.isValid())
                return when;
            return {};
    }
    return {};
}

QVariant sqlFromCell(const QVariant &cell, frame::FieldType type)
{
    switch (type) {
        case frame::FieldType::String:
            return cell.isNull() ? QVariant(QMetaType::fromType<QString>()) : cell.toString();
        case frame::FieldType::Double:
            return cell.isNull() ? QVariant(QMetaType::fromType<double>()) : cell.toDouble();
        case frame::FieldType::DateTime:
            // A DateTime null is typed as a string because dates are bound as text. An invalid
            // date binds NULL as well, rather than an empty text.
            return cell.isNull() || !cell.toDateTime().isValid()
                       ? QVariant(QMetaType::fromType<QString>())
                       : QVariant(civilText(cell.toDateTime()));
    }
    return {};
}

frame::DataPacket packetFromQuery(QSqlQuery &query, const QList<frame::FieldDef> &fields)
{
    frame::DataPacket packet;
    packet.fields = fields;
    // Columns are resolved once, before any row is read, so a missing one throws even when the
    // result is empty. Fields b, a over "SELECT a, b" give the indexes 1, 0, and each packet row
    // follows the order of the fields, not of the SELECT.
    const QSqlRecord record = query.record();
    QList<int> columns;
    columns.reserve(fields.size());
    for (const frame::FieldDef &f : fields) {
        const int index = record.indexOf(f.name);
        if (index < 0)
            throw DatabaseError(statementHead(query.lastQuery()) + u": sem a coluna "_s + f.name);
        columns.append(index);
    }
    while (query.next()) {
        frame::Row row;
        row.reserve(fields.size());
        for (qsizetype i = 0; i < fields.size(); ++i)
            row.append(cellFromSql(query.value(columns.at(i)), fields.at(i).type));
        packet.rows.append(std::move(row));
    }
    return packet;
}

}  // namespace server
