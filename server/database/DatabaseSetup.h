#pragma once

#include "server/database/DatabaseUrl.h"

#include <QString>

namespace server {

// Creates or migrates the schema and runs the asked seed ("", "reference" or "demo") on a
// connection of its own, closed before returning. Throws std::runtime_error with a
// Portuguese text (never the password).
void prepareDatabase(const DatabaseUrl &url, const QString &seed);

}  // namespace server
