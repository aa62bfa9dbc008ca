#pragma once

#include "frame/core/SharedDatabase.h"

#include <QString>
#include <QStringList>

namespace frame {

// The SQL texts of a lookup query, one per database product, with the generic `SQL`
// serving every product that has no text of its own. SQLite and PostgreSQL get their own
// texts only where the generic one uses something they lack (NVL, PARAM ...).
struct QueryTexts
{
    // Every member has an initialiser, so a designated initialiser may leave any out.
    QString SQL{};
    QString SQL_ORACLE{};
    QString SQL_MSSQL{};
    QString SQL_IB{};
    QString SQL_SQLITE{};
    QString SQL_POSTGRESQL{};

    // The product's own text when set, else the generic one; empty when neither is set.
    QString textFor(DbProduct product) const;
    const QString &ownText(DbProduct product) const;
};

// A text with its :NAME parameters turned into positional markers, and the names in the
// order they occur (a name used twice appears twice). Quoted literals, quoted names,
// comments and PostgreSQL's "::" casts are left alone.
struct PositionalSql
{
    QString sql;
    QStringList names;
};

PositionalSql toPositional(const QString &text);

}  // namespace frame
