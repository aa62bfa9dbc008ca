#include "server/CfopLevels.h"

#include "server/MethodsPacket.h"

// The three CFOP levels share their fields and joins; each adds its scope fields, the join
// that names its scope and its order.

namespace server {

namespace {

ReadColumn text(const char *name, int size)
{
    return stored(textField(name, size));
}

ReadColumn name(const char *field, int size, const char *expression)
{
    return joined(textField(field, size), expression);
}

QList<ReadColumn> commonColumns()
{
    return {text("CDFISCOPER", 10),
            name("DSCFOPPADRAO", 250, "c.DSCFOPPADRAO"),
            text("IDCFOPINTEREST", 1),
            text("IDDIFEALIQ", 1),
            text("IDDIFALIQCUSPR", 1),
            text("CDMODDOCFISC", 2),
            name("DSMODDOCFISC", 40, "m.DSMODDOCFISC"),
            text("CDMENSAGEM", 1)};
}

const char *const kCommonJoins =
    " LEFT JOIN CFOPPADRAO c ON c.CDCFOPPADRAO = d.CDFISCOPER"
    " LEFT JOIN MODDOCFISC m ON m.CDMODDOCFISC = d.CDMODDOCFISC";

CfopLevel level(const char *table, QList<ReadColumn> scope, const char *scopeColumn,
                const char *scopeJoin, const char *orderBy)
{
    return {
        {QLatin1String(table), QList<ReadColumn>{text("CDREGRAFISC", 10)} + scope + commonColumns(),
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
    static const CfopLevel l =
        level("CFOPREGRANCM", {text("CDCLASFISC", 10), name("DSCLASFISC", 50, "n.DSCLASFISC")},
              "CDCLASFISC", " LEFT JOIN CLASFISC n ON n.CDCLASFISC = d.CDCLASFISC",
              "d.CDCLASFISC, d.IDCFOPINTEREST");
    return l;
}

const CfopLevel &productCfopLevel()
{
    static const CfopLevel l =
        level("CFOPREGRAPRODUTO",
              {name("CDARVPROD", 20, "p.CDARVPROD"), name("NMPRODUTO", 50, "p.NMPRODUTO"),
               text("CDPRODUTO", 10)},
              "CDPRODUTO", " LEFT JOIN PRODUTO p ON p.CDPRODUTO = d.CDPRODUTO",
              "p.CDARVPROD, d.CDPRODUTO, d.IDCFOPINTEREST");
    return l;
}

frame::Value cfopPacket(MethodContext &ctx, const CfopLevel &level, const QString &rule,
                        const QString &scope)
{
    QList<ReadFilter> filters{exactly("CDREGRAFISC", rule)};
    if (!level.scopeColumn.isEmpty())
        filters.append({level.scopeColumn, scope, true});
    return readPacket(ctx, level.read, filters);
}

}  // namespace server
