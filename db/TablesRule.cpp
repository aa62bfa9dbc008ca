/*
 * Declares the tables that hold a fiscal rule and everything hanging from it, all keyed first by
 * CDREGRAFISC. Tax details and CFOP records exist at three levels (default, NCM, product), and
 * each level is its own table: detalhe() and cfopRegra() build them from one shared column list
 * plus the scope columns of the level. Changing a shared list therefore changes three tables at
 * once. ruleTables() passes in the scopes and returns the complete group.
 */
#include "db/TableDef.h"

// The module's own tables: a rule, its taxes, the tax detail and CFOP records of the three
// levels, its fiscal groups and messages, and its bindings.

namespace db {

namespace {

// A rule inserted without IDATIVREGRAFISC gets "N", so it has to be switched on explicitly.
TableDef regra()
{
    return {QStringLiteral("REGRAFISCAL"),
            {key("CDREGRAFISC", 10), text("NMREGRAFISC", 50), text("CDGRUPIMPOSTO", 10),
             date("DTVALREGRAFISC"), flag("IDUTGRUPOFISCAL", "N"), text("DSMENSREGRAFISC", 150),
             flag("IDATIVREGRAFISC", "N")},
            names({"CDREGRAFISC"}),
            {}};
}

// The origin is part of the key, so one rule can hold the same tax once per IDORIGEMPRODIMP value.
// The extra index serves searches by tax alone, which the primary key cannot help with because it
// starts with the rule.
TableDef impostoRegra()
{
    return {QStringLiteral("IMPOSTOREGRA"),
            {key("CDREGRAFISC", 10), key("CDIMPOSTO", 2), key("IDORIGEMPRODIMP", 1),
             flag("IDIMPOBRIGREGRA", "S")},
            names({"CDREGRAFISC", "CDIMPOSTO", "IDORIGEMPRODIMP"}),
            {{QStringLiteral("IMPOSTOREGRA_IMP"), names({"CDIMPOSTO"}), false}}};
}

// The fields every tax detail level stores; names shown beside codes are joined on read.
QList<ColumnDef> detailColumns()
{
    // The first three columns are the primary key that detalhe() names. IDORIGEMPRODIMP may be
    // null here, unlike in IMPOSTOREGRA, where it belongs to the key.
    return {key("CDREGRAFISC", 10),     key("CDIMPOSTO", 2),         key("NRSEQDADOSFISC", 10),
            flag("IDORIGEMPRODIMP"),    text("CDSITUTRIB", 3),       text("CDFISCOPER", 10),
            flag("IDDIFEALIQ", "N"),    flag("IDDIFALIQCUSPR", "N"), flag("CDFISCAL"),
            text("CDPAISORIG", 4),      text("SGESTAORIG", 2),       text("CDMUNIORIG", 4),
            flag("IDTIPODESTFISC"),     text("CDPAISDEST", 4),       text("SGESTADEST", 2),
            text("CDMUNIDEST", 4),      number("VRALIQUOTA"),        flag("IDMODBCNFE"),
            flag("IDMODBCSTNFE"),       text("IDMOTIDESSTNFE", 2),   text("CDTPCRPICOSTNFE", 3),
            text("CDNATUBCPCSTNFE", 2), flag("IDCONSMVAPMC"),        flag("IDCONSCOMPBCPMC"),
            number("VRINIFAIXA"),       number("VRFIMFAIXA"),        number("VRPARDEDUZ"),
            number("VR1PERREDBC"),      number("VRPERREDBC"),        number("VRPBCSUBTRIB"),
            flag("IDTRATIMPST"),        flag("IDPMCBASECA", "N"),    flag("IDCSTINTEREST", "T"),
            flag("IDCSTINTERNA", "T"),  text("CDNATUREC", 5),        text("CDDETALHEFISC", 5),
            flag("IDTIPOORIGFISC"),     text("CDENQLEGALIPI", 3),    text("CDCEST", 9),
            number("VRADICALIQFECP"),   text("CDBENEFFISCAL", 10),   flag("CDMENSAGEM", "N"),
            flag("IDCONSDIFALIQ", "N"), flag("IDIMPODESONERA", "N"), flag("IDCONSDESONVRNF", "N"),
            text("CDCOMPST", 20),       text("CDRESTST", 20),        number("VRIMPOSTOREP"),
            number("VRALIQICMSCBSP"),   flag("IDNUTREDBCFECP", "N"), text("CDCLASSTRIB", 6)};
}

// The scope columns stay out of the primary key: NRSEQDADOSFISC alone tells apart the records of
// one rule and tax, so the same NCM or product can have several of them, for example for different
// destinations.
TableDef detalhe(const char *table, QList<ColumnDef> scope, const char *scopeIndex)
{
    TableDef t{QLatin1String(table),
               detailColumns(),
               names({"CDREGRAFISC", "CDIMPOSTO", "NRSEQDADOSFISC"}),
               {{QLatin1String(table) + QStringLiteral("_IMP"),
                 names({"CDREGRAFISC", "CDIMPOSTO", "IDORIGEMPRODIMP"}), false}}};
    t.columns.append(scope);
    // scopeIndex works as a switch: nullptr leaves the index out. Otherwise scope must not be
    // empty, because its first column is the one indexed. For DADOSFISCNCM this gives
    // DADOSFISCNCM_ESC on CDCLASFISC, beside DADOSFISCNCM_IMP.
    if (scopeIndex)
        t.indexes.append({QLatin1String(table) + QStringLiteral("_ESC"),
                          QStringList{scope.first().name}, false});
    return t;
}

QList<ColumnDef> cfopColumns()
{
    return {key("CDREGRAFISC", 10),  text("CDFISCOPER", 10),      key("IDCFOPINTEREST", 1),
            flag("IDDIFEALIQ", "N"), flag("IDDIFALIQCUSPR", "N"), text("CDMODDOCFISC", 2),
            flag("CDMENSAGEM", "N")};
}

// Here, unlike in detalhe(), the scope is part of the primary key, so a rule has at most one CFOP
// record per scope value and IDCFOPINTEREST.
TableDef cfopRegra(const char *table, QList<ColumnDef> scope)
{
    TableDef t{QLatin1String(table), cfopColumns(), {}, {}};
    t.primaryKey.append(QStringLiteral("CDREGRAFISC"));
    // Each scope column goes into the key, so callers must declare it with key() to make it not
    // null. CFOPREGRANCM ends up with CDREGRAFISC, CDCLASFISC, IDCFOPINTEREST as its key; the
    // default level, with an empty scope, has just the first and last.
    for (const ColumnDef &c : scope) {
        t.columns.append(c);
        t.primaryKey.append(c.name);
    }
    t.primaryKey.append(QStringLiteral("IDCFOPINTEREST"));
    return t;
}

TableDef grupoFiscalRegra()
{
    return {QStringLiteral("GRUPOFISCREGRA"),
            {key("CDREGRAFISC", 10), key("CDGRUPOFISC", 3)},
            names({"CDREGRAFISC", "CDGRUPOFISC"}),
            {}};
}

TableDef mensagemRegra()
{
    return {QStringLiteral("MENSREGRAFISC"),
            {key("CDREGRAFISC", 10), key("NRMENSREGRAFISC", 10), text("DSMENSREGRAFISC", 150)},
            names({"CDREGRAFISC", "NRMENSREGRAFISC"}),
            {}};
}

// Messages of one tax detail record; NRSEQDADOSFISC is unique over the three levels.
TableDef mensagemDetalhe()
{
    // Because the record number is unique across the levels, the key needs no column naming the
    // level. NCM and product are optional extras outside the key.
    return {
        QStringLiteral("MENSDADOSFISC"),
        {key("CDREGRAFISC", 10), key("CDIMPOSTO", 2), key("NRSEQDADOSFISC", 10), key("NRSEQMSG", 4),
         text("CDCLASFISC", 10), text("CDPRODUTO", 10), text("DSMENSAGEM", 120)},
        names({"CDREGRAFISC", "CDIMPOSTO", "NRSEQDADOSFISC", "NRSEQMSG"}),
        {}};
}

// Messages of one CFOP record: an empty NCM and product mean the default level.
TableDef mensagemCfop()
{
    // Key columns cannot be null, so the default level is marked by empty text instead. The
    // default value is an SQL literal and needs its two quotes; an empty QString would mean that
    // the column has no default.
    ColumnDef ncm = key("CDCLASFISC", 10);
    ncm.defaultValue = QStringLiteral("''");
    ColumnDef produto = key("CDPRODUTO", 10);
    produto.defaultValue = QStringLiteral("''");
    return {QStringLiteral("MENSCFOPREGRA"),
            {key("CDREGRAFISC", 10), ncm, produto, key("IDCFOPINTEREST", 1), key("NRSEQMSG", 4),
             text("DSMENSAGEM", 120)},
            names({"CDREGRAFISC", "CDCLASFISC", "CDPRODUTO", "IDCFOPINTEREST", "NRSEQMSG"}),
            {}};
}

// Only the rule and the binding number are required; the company, operation, registration and
// group columns may be null. The index on CDEMPRESA finds a company's bindings without knowing the
// rule.
TableDef vinculo()
{
    return {QStringLiteral("VINCFISCREGRA"),
            {key("CDREGRAFISC", 10), key("NRVINCFISCREGRA", 10), text("CDEMPRESA", 2),
             flag("IDENTRSAIDOP"), text("CDTIPOOPER", 2), text("CDINSCESTA", 16),
             text("CDGRUPOFISC", 3), date("DTVALVINCFISC"), number("NRORDPRIORIDADE")},
            names({"CDREGRAFISC", "NRVINCFISCREGRA"}),
            {{QStringLiteral("VINCFISCREGRA_EMP"), names({"CDEMPRESA"}), false}}};
}

// Extends the binding's two-column key with a message number, so each binding numbers its messages
// independently.
TableDef mensagemVinculo()
{
    return {QStringLiteral("MENSVINCFISC"),
            {key("CDREGRAFISC", 10), key("NRVINCFISCREGRA", 10), key("NRMENSREGRAFISC", 10),
             text("DSMENSREGRAFISC", 150)},
            names({"CDREGRAFISC", "NRVINCFISCREGRA", "NRMENSREGRAFISC"}),
            {}};
}

}  // namespace

// The scope lists given here are what separates the levels. The default level has none, and only
// the NCM details add a unit and a range to their code.
QList<TableDef> ruleTables()
{
    return {regra(),
            impostoRegra(),
            detalhe("DADOSFISCPADRAO", {}, nullptr),
            detalhe("DADOSFISCNCM",
                    {key("CDCLASFISC", 10), text("SGUNIDEMB", 5), number("VRRANGINI"),
                     number("VRRANGFIM")},
                    "ncm"),
            detalhe("DADOSFISCPRODUTO", {key("CDPRODUTO", 10)}, "produto"),
            cfopRegra("CFOPREGRAPADRAO", {}),
            cfopRegra("CFOPREGRANCM", {key("CDCLASFISC", 10)}),
            cfopRegra("CFOPREGRAPRODUTO", {key("CDPRODUTO", 10)}),
            grupoFiscalRegra(),
            mensagemRegra(),
            mensagemDetalhe(),
            mensagemCfop(),
            vinculo(),
            mensagemVinculo()};
}

}  // namespace db
