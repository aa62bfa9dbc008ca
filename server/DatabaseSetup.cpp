#include "server/DatabaseSetup.h"

#include "db/Schema.h"
#include "db/Seed.h"
#include "server/database/Connection.h"
#include "server/database/DatabaseError.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace server {

void prepareDatabase(const DatabaseUrl &url, const QString &seed)
{
    try {
        const std::unique_ptr<sql::Connection> db = url.connect();
        db::createSchema(*db);
        if (seed == u"demo"_s)
            db::seedDemo(*db);
        else if (seed == u"reference"_s)
            db::seedReference(*db);
    } catch (const sql::DatabaseError &e) {
        throw std::runtime_error(e.detail().toStdString());
    }
}

}  // namespace server
