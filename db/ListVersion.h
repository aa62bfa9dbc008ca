#pragma once

#include <QSqlDatabase>
#include <QStringList>

namespace db {

// The change counter of the lists the server keeps in memory (the code tables the tax
// detail records refer to): one row of VERSAOLISTAS. Triggers on the watched tables move
// it on every INSERT, UPDATE or DELETE, inside the writer's own transaction, so any program
// that writes them, not only this server, tells every server on the database that its
// copies are old.

// The tables whose writes move the counter.
QStringList listVersionWatchedTables();

// Schema step: the counter's row and the triggers of every watched table. Running it again
// changes nothing but the triggers' definitions.
void createListVersion(QSqlDatabase &db);

// The SQL that reads the counter: one row by its key.
QString listVersionQuery();

}  // namespace db
