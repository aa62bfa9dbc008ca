#pragma once

#include <QSqlDatabase>
#include <QString>

namespace server {

// Where the server keeps its data: "sqlite:PATH" or
// "postgresql://USER[:PASSWORD]@HOST[:PORT]/DATABASE". The password is kept for opening
// connections only; display() never shows it.
struct DatabaseUrl
{
    enum class Product { SQLite, PostgreSQL };

    Product product = Product::SQLite;
    QString path;  // SQLite file
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString database;

    // Throws std::invalid_argument with a Portuguese text (without the password).
    static DatabaseUrl parse(const QString &text);

    QString display() const;
    QString driverName() const;  // QSQLITE or QPSQL

    // Adds a connection under this name and opens it; false with a reason (no password)
    // when it does not open. The connection is left added either way.
    bool open(const QString &connectionName, QString *reason) const;
};

}  // namespace server
