/*
 * Describes how CFOP records are read at the default, NCM and product levels, and reads them. Each
 * accessor builds one static CfopLevel on first use and returns a reference to that same object.
 * CfopSave.cpp looks a level up by its address, so callers must pass these references on and not
 * copies. cfopPacket turns a level, a rule and a scope into filters for readPacket.
 */
#include "server/methods/CfopLevels.h"

// The three CFOP levels share their fields and joins; each adds its scope fields, the join
// that names its scope and its order.

namespace server {

namespace {

QList<ReadColumn> commonColumns()
{
    return {storedText("CDFISCOPER", 10),
            joinedText("DSCFOPPADRAO", 250, "c.DSCFOPPADRAO"),
            storedText("IDCFOPINTEREST", 1),
            storedText("IDDIFEALIQ", 1),
            storedText("IDDIFALIQCUSPR", 1),
            storedText("CDMODDOCFISC", 2),
            joinedText("DSMODDOCFISC", 40, "m.DSMODDOCFISC"),
            storedText("CDMENSAGEM", 1)};
}

// Left joins keep a record listed when its CFOP or document model has no row in the code table;
// its description is then null.
const char *const kCommonJoins =
    " LEFT JOIN CFOPPADRAO c ON c.CDCFOPPADRAO = d.CDFISCOPER"
    " LEFT JOIN MODDOCFISC m ON m.CDMODDOCFISC = d.CDMODDOCFISC";

CfopLevel level(const char *table, QList<ReadColumn> scope, const char *scopeColumn,
                const char *scopeJoin, const char *orderBy)
{
    // The joins are glued on as they stand, so scopeJoin must begin with a space.
    return {{QLatin1String(table),
             QList<ReadColumn>{storedText("CDREGRAFISC", 10)} + scope + commonColumns(),
             QLatin1String(kCommonJoins) + QLatin1String(scopeJoin), QLatin1String(orderBy)},
            QLatin1String(scopeColumn)};
}

}  // namespace

const CfopLevel &defaultCfopLevel()
{
    static const CfopLevel l = level("CFOPREGRAPADRAO", {}, "", "", "d.IDCFOPINTEREST");
    return l;
}

const CfopLevel &ncmCfopLevel()
{
    static const CfopLevel l = level(
        "CFOPREGRANCM",
        {storedText("CDCLASFISC", 10), joinedText("DSCLASFISC", 50, "n.DSCLASFISC")}, "CDCLASFISC",
        " LEFT JOIN CLASFISC n ON n.CDCLASFISC = d.CDCLASFISC", "d.CDCLASFISC, d.IDCFOPINTEREST");
    return l;
}

const CfopLevel &productCfopLevel()
{
    static const CfopLevel l =
        level("CFOPREGRAPRODUTO",
              {joinedText("CDARVPROD", 20, "p.CDARVPROD"),
               joinedText("NMPRODUTO", 50, "p.NMPRODUTO"), storedText("CDPRODUTO", 10)},
              "CDPRODUTO", " LEFT JOIN PRODUTO p ON p.CDPRODUTO = d.CDPRODUTO",
              "p.CDARVPROD, d.CDPRODUTO, d.IDCFOPINTEREST");
    return l;
}

frame::Value cfopPacket(MethodContext &ctx, const CfopLevel &level, const QString &rule,
                        const QString &scope)
{
    QList<ReadFilter> filters{exactly("CDREGRAFISC", rule)};
    // The default level has no scope column, so its scope argument is ignored and the rule alone
    // selects the records.
    if (!level.scopeColumn.isEmpty())
        filters.append({level.scopeColumn, scope, true});
    return readPacket(ctx, level.read, filters);
}

}  // namespace server
