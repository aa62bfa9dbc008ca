/*
 * Picks the SQL text for a database product and turns its named parameters into positional
 * markers. The second step is one left-to-right scan that copies quoted runs, comments and casts
 * whole, so a colon inside them is not taken for a parameter. Each marker written adds one name in
 * the same order, so values can be bound by position.
 */
#include "frame/core/QueryText.h"

using namespace Qt::StringLiterals;

namespace frame {

const QString &QueryTexts::ownText(DbProduct product) const
{
    switch (product) {
        case DbProduct::Oracle:
            return SQL_ORACLE;
        case DbProduct::MSSQL:
            return SQL_MSSQL;
        case DbProduct::InterBase:
            return SQL_IB;
        case DbProduct::SQLite:
            return SQL_SQLITE;
        case DbProduct::PostgreSQL:
            return SQL_POSTGRESQL;
    }
    return SQL;
}

QString QueryTexts::textFor(DbProduct product) const
{
    const QString &own = ownText(product);
    // A text of blanks alone counts as not set.
    return own.trimmed().isEmpty() ? SQL : own;
}

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Index just past a run that ends with `close`, starting after its opening at `from`.
qsizetype skipUntil(const QString &text, qsizetype from, QStringView close)
{
    const qsizetype end = text.indexOf(close, from);
    // A run that is never closed reaches to the end of the text, so the scan still terminates.
    return end < 0 ? text.size() : end + close.size();
}

}  // namespace

PositionalSql toPositional(const QString &text)
{
    PositionalSql out;
    out.sql.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        qsizetype next = i + 1;
        if (c == u'\'' || c == u'"') {
            next = skipUntil(text, i + 1, QStringView(&c, 1));  // '' inside is two runs
        } else if (c == u'-' && text.mid(i, 2) == u"--"_s) {
            next = skipUntil(text, i + 2, u"\n");
        } else if (c == u'/' && text.mid(i, 2) == u"/*"_s) {
            next = skipUntil(text, i + 2, u"*/");
        } else if (c == u':' && i + 1 < text.size() && text.at(i + 1) == u':') {
            // Both colons go together; on its own, the second one in x::date would start a
            // parameter named date.
            next = i + 2;
        } else if (c == u':' && i + 1 < text.size() && isNameStart(text.at(i + 1))) {
            next = i + 1;
            while (next < text.size() && isNameChar(text.at(next)))
                ++next;
            // For "ID = :ID_1)" this adds ID_1 to the names and ? to the text, and the scan
            // resumes at the bracket.
            out.names.append(text.mid(i + 1, next - i - 1));
            out.sql.append(u'?');
            i = next;
            continue;
        }
        out.sql.append(QStringView(text).mid(i, next - i));
        i = next;
    }
    return out;
}

}  // namespace frame
