#pragma once

#include <QString>

namespace host {

// Opens the host's shared database module (dtmDBGeral) on the configured database:
// "database/product" (sqlite, postgresql, ...), "database/name" (file or database name),
// "database/host", "database/port", "database/user", "database/password". The password is
// a secret: never logged or shown.
class SharedDbModule final
{
public:
    // `embeddedFile`: the embedded server's SQLite file, used when no product is set.
    // Throws std::runtime_error with a Portuguese text for a setting it cannot use.
    static void open(const QString &embeddedFile);
    static void close();
};

}  // namespace host
