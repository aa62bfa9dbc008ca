#pragma once

namespace sql {

// The database products the server runs on. A connection knows its own (Connection::product)
// and nothing else in the server asks a driver name.
enum class Product { SQLite, PostgreSQL };

}  // namespace sql
