#pragma once

#include "server/database/Product.h"

#include <QString>

#include <memory>

namespace sql {
class Connection;
}

namespace server {

// Where the server keeps its data: "sqlite:PATH" or
// "postgresql://USER[:PASSWORD]@HOST[:PORT]/DATABASE". The password is kept for opening
// connections only; display() never shows it.
struct DatabaseUrl
{
    using Product = sql::Product;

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

    // A new connection (SQLite: WAL, a busy timeout of ten seconds). Throws
    // sql::DatabaseError with a Portuguese reason naming the database, never the password.
    std::unique_ptr<sql::Connection> connect() const;
};

}  // namespace server
