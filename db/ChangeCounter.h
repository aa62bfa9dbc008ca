#pragma once

#include <QStringList>

namespace sql {
class Connection;
}

namespace db {

// A one-row change counter that the server reads to learn that a list it keeps in memory is
// old. Triggers on the tables the list is read from move it inside the writer's own
// transaction, so a change made by any program, through any server, is seen by every
// server on the database.
struct ChangeCounter
{
    const char *table;       // its one row has CDVERSAO '1' and the counter NRVERSAO
    const char *triggerTag;  // the triggers are named after the watched table and this
    // PostgreSQL: moved at COMMIT, once per transaction (deferred row triggers), where
    // concurrent writers of the watched tables are common; once per statement otherwise.
    bool oncePerTransaction = false;
};

// Schema step: the counter's table and row, and the triggers of every watched table.
// Running it again changes nothing but the triggers' definitions.
void createChangeCounter(sql::Connection &db, const ChangeCounter &counter,
                         const QStringList &watchedTables);

// The SQL that reads the counter: one row, one integer.
QString changeCounterQuery(const ChangeCounter &counter);

}  // namespace db
