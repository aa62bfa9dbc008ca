/*
 * Holds the read descriptions of the detail tables as constants and answers a packet from one of
 * them. Each level is built once, on first use, and handed out by reference; overlapLevelOf and
 * storedScopeRecords tell levels apart by that address, so a level must be passed on by reference
 * and not copied. taxDetailPacket chooses the filters and leaves the SQL to readPacket.
 */
#include "server/methods/TaxDetailLevels.h"

// The three tax detail levels share their fields and joins; each adds its scope fields,
// the join that names its scope and its order.

namespace server {

namespace {

// Fields every level has, in the order of the record layout.
QList<ReadColumn> commonColumns()
{
    // The joined fields rely on the aliases set in kCommonJoins: c for the CST, po and mo for the
    // origin's country and municipality, pd and md for the destination's. PAIS and MUNICIPIO are
    // joined once for each end, and MUNICIPIO by country, state and code together. All are LEFT
    // JOINs, so a record with an empty or unknown code still appears, with a null name.
    return {storedText("CDSITUTRIB", 3),
            joinedText("DSSITUTRIB", 255, "c.DSSITUTRIB"),
            storedText("CDFISCOPER", 10),
            storedText("IDDIFEALIQ", 1),
            storedText("IDDIFALIQCUSPR", 1),
            storedText("CDFISCAL", 1),
            storedText("CDPAISORIG", 4),
            storedText("SGESTAORIG", 2),
            storedText("CDMUNIORIG", 4),
            storedText("IDTIPODESTFISC", 1),
            storedText("CDPAISDEST", 4),
            storedText("SGESTADEST", 2),
            storedText("CDMUNIDEST", 4),
            storedNumber("VRALIQUOTA"),
            storedText("IDMODBCNFE", 1),
            storedText("IDMODBCSTNFE", 1),
            storedText("IDMOTIDESSTNFE", 2),
            storedText("CDTPCRPICOSTNFE", 3),
            storedText("CDNATUBCPCSTNFE", 2),
            storedText("IDCONSMVAPMC", 1),
            storedText("IDCONSCOMPBCPMC", 1),
            storedNumber("VRINIFAIXA"),
            storedNumber("VRFIMFAIXA"),
            storedNumber("VRPARDEDUZ"),
            storedNumber("VR1PERREDBC"),
            storedNumber("VRPERREDBC"),
            storedNumber("VRPBCSUBTRIB"),
            storedText("IDTRATIMPST", 1),
            storedText("IDPMCBASECA", 1),
            storedText("IDCSTINTEREST", 1),
            storedText("IDCSTINTERNA", 1),
            joinedText("NMPAISORIG", 30, "po.NMPAIS"),
            joinedText("NMMUNIORIG", 30, "mo.NMMUNICIPIO"),
            joinedText("NMPAISDEST", 30, "pd.NMPAIS"),
            joinedText("NMMUNIDEST", 30, "md.NMMUNICIPIO"),
            storedText("CDIMPOSTO", 2),
            storedText("CDREGRAFISC", 10),
            storedText("NRSEQDADOSFISC", 10),
            storedText("CDNATUREC", 5),
            storedText("CDDETALHEFISC", 5),
            storedText("IDTIPOORIGFISC", 1),
            storedText("CDENQLEGALIPI", 3),
            storedText("CDCEST", 9),
            storedNumber("VRADICALIQFECP"),
            storedText("CDBENEFFISCAL", 10),
            storedText("CDMENSAGEM", 1),
            storedText("IDORIGEMPRODIMP", 1),
            storedText("IDCONSDIFALIQ", 1),
            storedText("IDIMPODESONERA", 1),
            storedText("IDCONSDESONVRNF", 1),
            storedText("CDCOMPST", 20),
            storedText("CDRESTST", 20),
            storedNumber("VRIMPOSTOREP"),
            storedNumber("VRALIQICMSCBSP"),
            storedText("IDNUTREDBCFECP", 1),
            storedText("CDCLASSTRIB", 6)};
}

// The CST is described by the tax's NF-e code, or by its own code when it has none.
const char *const kCommonJoins =
    " LEFT JOIN IMPOSTO i ON i.CDIMPOSTO = d.CDIMPOSTO"
    " LEFT JOIN PARAMCST c ON c.CDIMPOSTO = COALESCE(NULLIF(i.CDIMPOSTONFE, ''), d.CDIMPOSTO)"
    " AND c.CDSITUTRIB = d.CDSITUTRIB"
    " LEFT JOIN PAIS po ON po.CDPAIS = d.CDPAISORIG"
    " LEFT JOIN MUNICIPIO mo ON mo.CDPAIS = d.CDPAISORIG AND mo.SGESTADO = d.SGESTAORIG"
    " AND mo.CDMUNICIPIO = d.CDMUNIORIG"
    " LEFT JOIN PAIS pd ON pd.CDPAIS = d.CDPAISDEST"
    " LEFT JOIN MUNICIPIO md ON md.CDPAIS = d.CDPAISDEST AND md.SGESTADO = d.SGESTADEST"
    " AND md.CDMUNICIPIO = d.CDMUNIDEST";

// The packet's fields run scope, common, extra: at the NCM level CDCLASFISC and DSCLASFISC come
// first and the range fields last. scopeJoin is appended directly to the common joins, so it must
// begin with a space and use an alias other than d, i, c, po, mo, pd and md.
TaxDetailLevel level(const char *table, QList<ReadColumn> scope, QList<ReadColumn> extra,
                     const char *scopeColumn, const char *scopeJoin, const char *orderBy)
{
    return {{QLatin1String(table), scope + commonColumns() + extra,
             QLatin1String(kCommonJoins) + QLatin1String(scopeJoin), QLatin1String(orderBy)},
            QLatin1String(scopeColumn)};
}

}  // namespace

const TaxDetailLevel &defaultTaxLevel()
{
    // With an empty scope column, taxDetailPacket adds no scope filter and detailListOf leaves the
    // scope key empty.
    static const TaxDetailLevel l = level("DADOSFISCPADRAO", {}, {}, "", "", "d.NRSEQDADOSFISC");
    return l;
}

const TaxDetailLevel &ncmTaxLevel()
{
    // VRRANGINI and VRRANGFIM are listed at this level alone, which storedScopeRecords has to
    // allow for.
    static const TaxDetailLevel l =
        level("DADOSFISCNCM",
              {storedText("CDCLASFISC", 10), joinedText("DSCLASFISC", 50, "n.DSCLASFISC")},
              {storedText("SGUNIDEMB", 5), storedNumber("VRRANGINI"), storedNumber("VRRANGFIM")},
              "CDCLASFISC", " LEFT JOIN CLASFISC n ON n.CDCLASFISC = d.CDCLASFISC",
              "d.CDCLASFISC, d.NRSEQDADOSFISC");
    return l;
}

const TaxDetailLevel &productTaxLevel()
{
    // CDARVPROD comes from PRODUTO and not from the detail table, so the sort order depends on the
    // scope join.
    static const TaxDetailLevel l =
        level("DADOSFISCPRODUTO",
              {joinedText("CDARVPROD", 20, "p.CDARVPROD"),
               joinedText("NMPRODUTO", 50, "p.NMPRODUTO"), storedText("CDPRODUTO", 10)},
              {}, "CDPRODUTO", " LEFT JOIN PRODUTO p ON p.CDPRODUTO = d.CDPRODUTO",
              "p.CDARVPROD, d.CDPRODUTO, d.NRSEQDADOSFISC");
    return l;
}

const QList<const TaxDetailLevel *> &taxDetailLevels()
{
    // The pointers refer to the static objects inside the level functions, so they stay valid and
    // match the addresses other code compares with.
    static const QList<const TaxDetailLevel *> levels{&defaultTaxLevel(), &ncmTaxLevel(),
                                                      &productTaxLevel()};
    return levels;
}

frame::Value taxDetailPacket(MethodContext &ctx, const TaxDetailLevel &level, const QString &rule,
                             const QString &tax, const QString &scope, const QString &origin)
{
    // At the NCM level, origin "1" with scope "T" tests rule, tax and origin and binds three
    // values; with both "T" only rule and tax are left.
    QList<ReadFilter> filters{exactly("CDREGRAFISC", rule), exactly("CDIMPOSTO", tax),
                              unlessAll("IDORIGEMPRODIMP", origin)};
    // Written out as a ReadFilter because unlessAll takes a C string and scopeColumn is a QString.
    // The final true lets "T" drop the condition.
    if (!level.scopeColumn.isEmpty())
        filters.append({level.scopeColumn, scope, true});
    return readPacket(ctx, level.read, filters);
}

}  // namespace server
