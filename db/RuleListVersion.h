#pragma once

#include <QStringList>

namespace sql {
class Connection;
}

namespace db {

// The change counter of the rule list the server keeps in memory (GetRegra's whole list):
// the one row of VERSAOREGRAS. Triggers on the tables the list is read from move it on
// every INSERT, UPDATE, DELETE or TRUNCATE, inside the writer's own transaction, so a
// change made by any program, through any server, tells every server on the database that
// its copy is old.

// The tables whose writes move the counter.
QStringList ruleListWatchedTables();

// Schema step: the counter's table, its row and the triggers of every watched table.
// Running it again changes nothing but the triggers' definitions.
void createRuleListVersion(sql::Connection &db);

// The SQL that reads the counter: one row by its key.
QString ruleListVersionQuery();

}  // namespace db
