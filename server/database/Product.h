#pragma once

#include <QString>

namespace sql {

// The database products the server runs on. A connection knows its own (Connection::product)
// and nothing else in the server asks a driver name.
enum class Product { SQLite, PostgreSQL };

// A SELECT that also locks the rows it reads until the transaction ends, on a product with
// row locks; SQLite takes one writer at a time and needs none.
inline QString lockingRead(Product product, QString select)
{
    if (product == Product::PostgreSQL)
        select += QStringLiteral(" FOR UPDATE");
    return select;
}

}  // namespace sql
