#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace db {

enum class Product { Sqlite, Postgres };

// The product behind a connection; anything but PostgreSQL is treated as SQLite.
Product productOf(const QSqlDatabase &db);

// Prepares and runs one statement with bound values; throws db::Error with the
// statement's purpose and the driver's text on failure.
QSqlQuery run(QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// The first column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// Runs body inside a transaction of its own: commit on return, roll back on throw.
template <typename Body>
void inTransaction(QSqlDatabase &db, Body &&body);

void beginTransaction(QSqlDatabase &db);
void commitTransaction(QSqlDatabase &db);

template <typename Body>
void inTransaction(QSqlDatabase &db, Body &&body)
{
    beginTransaction(db);
    try {
        body();
    } catch (...) {
        db.rollback();
        throw;
    }
    commitTransaction(db);
}

}  // namespace db
