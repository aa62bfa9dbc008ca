#pragma once

#include "server/database/Connection.h"

#include <QString>

namespace db {

// Loads the public reference tables (countries, states, municipalities, NCM, CFOP, units,
// document models, IPI legal framework, CEST, tax classification) from the seed files.
// Runs once per database: a later call finds its mark in CARGAINICIAL and does nothing.
// Uses a transaction of its own; needs the schema. Throws sql::DatabaseError.
void seedReference(sql::Connection &db);

// Loads the TIPI exceptions of the NCM codes (CLASFISCEX) into a database whose reference
// tables were loaded before the exceptions were kept; nothing when the reference tables
// were never loaded, the exceptions are there already, or no seed folder is found. Runs in
// the caller's transaction (a schema migration step). Throws sql::DatabaseError.
void seedNcmExceptions(sql::Connection &db);

// Adds the small demo set (companies, registrations, operation types, fiscal groups,
// products, taxes and tax groups, CST parameters, parties and a few rules with their
// details, CFOPs, groups, messages and bindings). Once per database, like seedReference,
// which it runs first when that has not run yet.
void seedDemo(sql::Connection &db);

// The folder the seed files are read from: $FISCAL_SEED_DIR when set, else
// <executable>/../share/fiscal/seed when it exists (an installed build), else the source
// tree's db/seed the library was built from. Throws sql::DatabaseError when none holds the files.
QString seedDirectory();
QString seedFile(const QString &name);  // seedDirectory() + name

}  // namespace db
