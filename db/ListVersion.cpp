/*
 * Binds the generic change counter to one table and six watched lists; setup and query both use
 * kCounter, so they name the same table.
 */
#include "db/ListVersion.h"

#include "db/ChangeCounter.h"

namespace db {

namespace {

// oncePerTransaction stays false, so three writing statements in one transaction move the counter
// three times.
constexpr ChangeCounter kCounter{.table = "VERSAOLISTAS", .triggerTag = "VERSAO"};

}  // namespace

QStringList listVersionWatchedTables()
{
    return {QStringLiteral("ENQLEGALIPI"), QStringLiteral("CEST"),
            QStringLiteral("BENEFFISCAL"), QStringLiteral("CLASSTRIB"),
            QStringLiteral("CLASFISC"),    QStringLiteral("CLASFISCEX")};
}

void createListVersion(sql::Connection &db)
{
    createChangeCounter(db, kCounter, listVersionWatchedTables());
}

QString listVersionQuery()
{
    return changeCounterQuery(kCounter);
}

}  // namespace db
