/*
 * Declares the reference tables as plain data: each function fills a TableDef in the order name,
 * columns, primary key, indexes, and referenceTables() gathers the results. key() only marks a
 * column as not null; the separate names() list is what makes it part of the primary key, so the
 * two must be kept in step. TableDef has no place for foreign keys, so tables are tied only by
 * code columns of matching width, such as CDIMPOSTO with 2 characters here and in the rule tables.
 */
#include "db/TableDef.h"

// The suite's reference registries, as far as the module reads them. Column names are the
// suite's; description columns are wider than the screens show, because the public tables
// loaded into them hold longer texts (the screens cut to their own sizes).

namespace db {

namespace {

// Flags declared without a default stay null when an insert leaves them out, while those with "N"
// are filled in. CDIMPOSTONFE is a second code beside the key, and it is the one PARAMCST stores
// in its own CDIMPOSTO column.
TableDef imposto()
{
    return {QStringLiteral("IMPOSTO"),
            {key("CDIMPOSTO", 2),      text("NMIMPOSTO", 30),    text("CDFORNECED", 21),
             flag("IDTRATIMPO"),       text("CDOFICIMPO", 10),   text("SGIMPOSTO", 10),
             flag("IDTIPCONTAB"),      flag("IDPRODNOTA"),       text("CDIMPOSTONFE", 2),
             flag("IDORGARRECAD"),     flag("IDUTMUNIORIG"),     flag("IDUTUFORIG", "N"),
             flag("IDUTUFDEST", "N"),  flag("IDUTFAIXVLR", "N"), flag("IDUTPARCDED", "N"),
             flag("IDUTREDUBC", "N"),  flag("ID1UTREDUBC", "N"), flag("IDUTVLRQTDEIMPO", "N"),
             flag("IDUTRANGEMB", "N"), flag("SUB", "N")},
            names({"CDIMPOSTO"}),
            {}};
}

TableDef agrupamentos()
{
    return {QStringLiteral("AGRUPIMPOSTOS"),
            {key("CDGRUPIMPOSTO", 10), text("NMGRUPIMPOSTO", 30)},
            names({"CDGRUPIMPOSTO"}),
            {}};
}

// Both columns form the key, so a tax may belong to several groups but appears at most once in
// each.
TableDef itensAgrupamento()
{
    return {QStringLiteral("ITAGRUPIMPOSTOS"),
            {key("CDGRUPIMPOSTO", 10), key("CDIMPOSTO", 2)},
            names({"CDGRUPIMPOSTO", "CDIMPOSTO"}),
            {}};
}

TableDef pais()
{
    return {QStringLiteral("PAIS"),
            {key("CDPAIS", 4), text("NMPAIS", 60), text("SGPAIS", 2), text("CDSISCOMEX", 4)},
            names({"CDPAIS"}),
            {}};
}

// The state code is unique only within its country, so a lookup or join needs CDPAIS as well as
// SGESTADO.
TableDef estado()
{
    return {QStringLiteral("ESTADO"),
            {key("CDPAIS", 4), key("SGESTADO", 2), text("NMESTADO", 30), text("CDIBGEUF", 2)},
            names({"CDPAIS", "SGESTADO"}),
            {}};
}

// All three key parts are needed to find one municipality. The tax detail records therefore carry
// country, state and municipality for the origin and again for the destination.
TableDef municipio()
{
    // CDMUNICIPIO is the four-digit SIAFI code the suite keys municipalities by; the
    // seven-digit IBGE code is kept beside it.
    return {QStringLiteral("MUNICIPIO"),
            {key("CDPAIS", 4), key("SGESTADO", 2), key("CDMUNICIPIO", 4), text("NMMUNICIPIO", 60),
             text("CDIBGE", 7)},
            names({"CDPAIS", "SGESTADO", "CDMUNICIPIO"}),
            {}};
}

// The key is 10 wide although the codes have eight digits, matching CDCLASFISC in PRODUTO and in
// the rule tables. VRALIQIPI is text, so it must be converted before any arithmetic.
TableDef classificacaoFiscal()
{
    // NCM codes, stored as their eight digits.
    return {QStringLiteral("CLASFISC"),
            {key("CDCLASFISC", 10), text("DSCLASFISC", 2000), text("VRALIQIPI", 10),
             text("SGUNIDESTAT", 30), flag("IDATIVO", "S")},
            names({"CDCLASFISC"}),
            {}};
}

// CDARVPROD is a second identifier with a unique index. It may be null, and both SQLite and
// PostgreSQL accept several null entries in such an index, so only filled values have to differ.
TableDef produto()
{
    return {QStringLiteral("PRODUTO"),
            {key("CDPRODUTO", 10), text("CDARVPROD", 20), text("NMPRODUTO", 50),
             flag("CDNVPRODUTO"), text("SGUNIDADE", 10), text("CDPRODESTO", 10),
             number("VRFATOCONV"), text("CDCLASFISC", 10)},
            names({"CDPRODUTO"}),
            {{QStringLiteral("PRODUTO_ARV"), names({"CDARVPROD"}), true}}};
}

TableDef unidade()
{
    return {QStringLiteral("UNIDMEDIDA"),
            {key("SGUNIDADE", 10), text("DSUNIDADE", 60)},
            names({"SGUNIDADE"}),
            {}};
}

TableDef modeloDocumento()
{
    return {QStringLiteral("MODDOCFISC"),
            {key("CDMODDOCFISC", 2), text("DSMODDOCFISC", 80), flag("IDELETRONICO", "N")},
            names({"CDMODDOCFISC"}),
            {}};
}

TableDef grupoFiscal()
{
    return {QStringLiteral("GRUPOFISCAL"),
            {key("CDGRUPOFISC", 3), text("DSGRUPOFISC", 30)},
            names({"CDGRUPOFISC"}),
            {}};
}

// flag() is simply a one-character text, not limited to "S" and "N": here the default state is
// "A".
TableDef mensagem()
{
    return {QStringLiteral("MENSAGEM"),
            {key("CDMENSAGEM", 3), text("DSMENSAGEM", 120), flag("IDSITUACAOMENS", "A")},
            names({"CDMENSAGEM"}),
            {}};
}

TableDef empresa()
{
    return {QStringLiteral("EMPRESA"),
            {key("CDEMPRESA", 2), text("NMEMPRESA", 40), text("SGESTADO", 2)},
            names({"CDEMPRESA"}),
            {}};
}

// The direction is part of the key, so the same two-character code can exist once for each
// IDENTRSAIDOP value. Bindings store both columns for that reason.
TableDef tipoOperacao()
{
    return {QStringLiteral("TIPOOPERAC"),
            {key("IDENTRSAIDOP", 1), key("CDTIPOOPER", 2), text("NMTIPOOPER", 30)},
            names({"IDENTRSAIDOP", "CDTIPOOPER"}),
            {}};
}

// Registrations are numbered per company: the same CDINSCESTA may occur under two companies, so it
// identifies a row only together with CDEMPRESA.
TableDef inscricaoEstadual()
{
    return {QStringLiteral("INSCRESTAD"),
            {key("CDEMPRESA", 2), key("CDINSCESTA", 16), text("NRINSJURIEST", 20),
             text("NMREPRINSEST", 40), text("SGESTADO", 2), flag("IDTPIJURIEST")},
            names({"CDEMPRESA", "CDINSCESTA"}),
            {}};
}

TableDef cfop()
{
    // The full four-digit CFOP registry; IDENTRSAIDA is "E" (1, 2, 3) or "S" (5, 6, 7).
    return {QStringLiteral("CFOP"),
            {key("CDFISCOPER", 4), text("DSFISCOPER", 400), text("DSRESUMIDA", 400),
             flag("IDENTRSAIDA")},
            names({"CDFISCOPER"}),
            {}};
}

// For example, 1102 and 5102 in CFOP share the standard code 102 here. The key is 10 wide, like
// CDFISCOPER in the rule tables, whereas CDFISCOPER in CFOP is 4 wide.
TableDef cfopPadrao()
{
    // Standard CFOPs: the operation without its direction digit, as the rules store it.
    return {QStringLiteral("CFOPPADRAO"),
            {key("CDCFOPPADRAO", 10), text("DSCFOPPADRAO", 400)},
            names({"CDCFOPPADRAO"}),
            {}};
}

// Has the same layout as CLIENTE, but the column names end differently and the name fields hold 40
// characters instead of 50, so code written for one table does not fit the other unchanged.
TableDef fornecedor()
{
    return {QStringLiteral("FORNECEDOR"),
            {key("CDFORNECED", 21), flag("IDTPIJURFORN"), text("NRINSJURFORN", 20),
             text("NMRAZSOCFORN", 40), text("NMFANTFORN", 40), flag("CDCSTDIG1ENT"),
             flag("IDENDEMISFOR"), flag("IDENDCFOPFOR")},
            names({"CDFORNECED"}),
            {}};
}

TableDef cliente()
{
    return {QStringLiteral("CLIENTE"),
            {key("CDCLIENTE", 21), flag("IDTPIJURCLIE"), text("NRINSJURCLIE", 20),
             text("NMRAZSOCCLIE", 50), text("NMFANTCLIE", 50), flag("CDCSTDIG1CLI"),
             flag("IDENDEMISCLI"), flag("IDENDCFOPCLI")},
            names({"CDCLIENTE"}),
            {}};
}

}  // namespace

// A table joins the schema only by being listed here, since allTables() and findTable() see
// nothing but this list.
QList<TableDef> referenceTables()
{
    return {imposto(),
            agrupamentos(),
            itensAgrupamento(),
            pais(),
            estado(),
            municipio(),
            classificacaoFiscal(),
            produto(),
            unidade(),
            modeloDocumento(),
            grupoFiscal(),
            mensagem(),
            empresa(),
            tipoOperacao(),
            inscricaoEstadual(),
            cfop(),
            cfopPadrao(),
            fornecedor(),
            cliente()};
}

}  // namespace db
