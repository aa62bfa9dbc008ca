#include "server/database/DatabaseSetup.h"

#include "db/Error.h"
#include "db/Schema.h"
#include "db/Seed.h"

#include <QSqlDatabase>

#include <atomic>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace server {

namespace {

std::atomic<int> s_setups{0};

void setUp(QSqlDatabase &db, const QString &seed)
{
    db::createSchema(db);
    if (seed == u"demo"_s)
        db::seedDemo(db);
    else if (seed == u"reference"_s)
        db::seedReference(db);
}

}  // namespace

void prepareDatabase(const DatabaseUrl &url, const QString &seed)
{
    const QString name = u"fiscal-server-setup-%1"_s.arg(++s_setups);
    QString failure;
    {
        QString reason;
        if (!url.open(name, &reason)) {
            failure = reason;
        } else {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            try {
                setUp(db, seed);
            } catch (const db::Error &e) {
                failure = e.message();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!failure.isEmpty())
        throw std::runtime_error(failure.toStdString());
}

}  // namespace server
