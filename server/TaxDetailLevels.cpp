#include "server/TaxDetailLevels.h"

#include "server/MethodsPacket.h"

// The three tax detail levels share their fields and joins; each adds its scope fields,
// the join that names its scope and its order.

namespace server {

namespace {

ReadColumn text(const char *name, int size)
{
    return stored(textField(name, size));
}

ReadColumn number(const char *name)
{
    return stored(numberField(name));
}

ReadColumn name(const char *field, int size, const char *expression)
{
    return joined(textField(field, size), expression);
}

// Fields every level has, in the order of the record layout.
QList<ReadColumn> commonColumns()
{
    return {text("CDSITUTRIB", 3),
            name("DSSITUTRIB", 255, "c.DSSITUTRIB"),
            text("CDFISCOPER", 10),
            text("IDDIFEALIQ", 1),
            text("IDDIFALIQCUSPR", 1),
            text("CDFISCAL", 1),
            text("CDPAISORIG", 4),
            text("SGESTAORIG", 2),
            text("CDMUNIORIG", 4),
            text("IDTIPODESTFISC", 1),
            text("CDPAISDEST", 4),
            text("SGESTADEST", 2),
            text("CDMUNIDEST", 4),
            number("VRALIQUOTA"),
            text("IDMODBCNFE", 1),
            text("IDMODBCSTNFE", 1),
            text("IDMOTIDESSTNFE", 2),
            text("CDTPCRPICOSTNFE", 3),
            text("CDNATUBCPCSTNFE", 2),
            text("IDCONSMVAPMC", 1),
            text("IDCONSCOMPBCPMC", 1),
            number("VRINIFAIXA"),
            number("VRFIMFAIXA"),
            number("VRPARDEDUZ"),
            number("VR1PERREDBC"),
            number("VRPERREDBC"),
            number("VRPBCSUBTRIB"),
            text("IDTRATIMPST", 1),
            text("IDPMCBASECA", 1),
            text("IDCSTINTEREST", 1),
            text("IDCSTINTERNA", 1),
            name("NMPAISORIG", 30, "po.NMPAIS"),
            name("NMMUNIORIG", 30, "mo.NMMUNICIPIO"),
            name("NMPAISDEST", 30, "pd.NMPAIS"),
            name("NMMUNIDEST", 30, "md.NMMUNICIPIO"),
            text("CDIMPOSTO", 2),
            text("CDREGRAFISC", 10),
            text("NRSEQDADOSFISC", 10),
            text("CDNATUREC", 5),
            text("CDDETALHEFISC", 5),
            text("IDTIPOORIGFISC", 1),
            text("CDENQLEGALIPI", 3),
            text("CDCEST", 9),
            number("VRADICALIQFECP"),
            text("CDBENEFFISCAL", 10),
            text("CDMENSAGEM", 1),
            text("IDORIGEMPRODIMP", 1),
            text("IDCONSDIFALIQ", 1),
            text("IDIMPODESONERA", 1),
            text("IDCONSDESONVRNF", 1),
            text("CDCOMPST", 20),
            text("CDRESTST", 20),
            number("VRIMPOSTOREP"),
            number("VRALIQICMSCBSP"),
            text("IDNUTREDBCFECP", 1),
            text("CDCLASSTRIB", 6)};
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
    static const TaxDetailLevel l = level("DADOSFISCPADRAO", {}, {}, "", "", "d.NRSEQDADOSFISC");
    return l;
}

const TaxDetailLevel &ncmTaxLevel()
{
    static const TaxDetailLevel l = level(
        "DADOSFISCNCM", {text("CDCLASFISC", 10), name("DSCLASFISC", 50, "n.DSCLASFISC")},
        {text("SGUNIDEMB", 5), number("VRRANGINI"), number("VRRANGFIM")}, "CDCLASFISC",
        " LEFT JOIN CLASFISC n ON n.CDCLASFISC = d.CDCLASFISC", "d.CDCLASFISC, d.NRSEQDADOSFISC");
    return l;
}

const TaxDetailLevel &productTaxLevel()
{
    static const TaxDetailLevel l =
        level("DADOSFISCPRODUTO",
              {name("CDARVPROD", 20, "p.CDARVPROD"), name("NMPRODUTO", 50, "p.NMPRODUTO"),
               text("CDPRODUTO", 10)},
              {}, "CDPRODUTO", " LEFT JOIN PRODUTO p ON p.CDPRODUTO = d.CDPRODUTO",
              "p.CDARVPROD, d.CDPRODUTO, d.NRSEQDADOSFISC");
    return l;
}

const QList<const TaxDetailLevel *> &taxDetailLevels()
{
    static const QList<const TaxDetailLevel *> levels{&defaultTaxLevel(), &ncmTaxLevel(),
                                                      &productTaxLevel()};
    return levels;
}

frame::Value taxDetailPacket(MethodContext &ctx, const TaxDetailLevel &level, const QString &rule,
                             const QString &tax, const QString &scope, const QString &origin)
{
    QList<ReadFilter> filters{exactly("CDREGRAFISC", rule), exactly("CDIMPOSTO", tax),
                              unlessAll("IDORIGEMPRODIMP", origin)};
    if (!level.scopeColumn.isEmpty())
        filters.append({level.scopeColumn, scope, true});
    return readPacket(ctx, level.read, filters);
}

}  // namespace server
