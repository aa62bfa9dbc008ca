#include "db/RuleListVersion.h"

#include "db/ChangeCounter.h"

namespace db {

namespace {

// Rule saves of several servers run at once on PostgreSQL.
constexpr ChangeCounter kCounter{
    .table = "VERSAOREGRAS", .triggerTag = "VERSAOREGRAS", .oncePerTransaction = true};

}  // namespace

QStringList ruleListWatchedTables()
{
    return {QStringLiteral("REGRAFISCAL"), QStringLiteral("AGRUPIMPOSTOS")};
}

void createRuleListVersion(sql::Connection &db)
{
    createChangeCounter(db, kCounter, ruleListWatchedTables());
}

QString ruleListVersionQuery()
{
    return changeCounterQuery(kCounter);
}

}  // namespace db
