#include "db/TableDef.h"

// Fiscal registries kept by the module (CST parameters, party fiscal data, Simples Nacional
// rates), the code tables the tax detail records refer to, and the server's own tables.

namespace db {

namespace {

TableDef dadosFiscaisImposto()
{
    return {QStringLiteral("DADOSFISCIMPOSTO"),
            {key("CDIMPOSTO", 2), flag("IDUTCFOPREGFISC", "N"), flag("IDUTCSTREGFISC", "N")},
            names({"CDIMPOSTO"}),
            {}};
}

// CST parameters per electronic-invoice tax code (CDIMPOSTO holds CDIMPOSTONFE).
TableDef parametroCst()
{
    return {
        QStringLiteral("PARAMCST"),
        {key("CDIMPOSTO", 2), key("CDSITUTRIB", 3), text("DSSITUTRIB", 255),
         flag("IDUTICDFISCAL1", "N"), flag("IDUTICDFISCAL2", "N"), flag("IDUTICDFISCAL3", "N"),
         flag("IDUTIALIQQTCST", "N"), flag("IDUTITIPCREDITO", "N"), flag("IDUTNATURECEITA", "N")},
        names({"CDIMPOSTO", "CDSITUTRIB"}),
        {}};
}

TableDef aliquotaCst()
{
    ColumnDef rate = number("VRALIQUOTA");
    rate.notNull = true;
    return {QStringLiteral("ALIQCSTNFE"),
            {key("CDIMPOSTO", 2), key("CDSITUTRIBNFE", 3), rate},
            names({"CDIMPOSTO", "CDSITUTRIBNFE", "VRALIQUOTA"}),
            {}};
}

TableDef parametroFornecedor()
{
    return {QStringLiteral("PARAMFORNE"), {key("CDFORNECED", 21)}, names({"CDFORNECED"}), {}};
}

TableDef aliquotaSimples()
{
    return {
        QStringLiteral("ALIQSIMPNAC"),
        {key("CDREGRAFISC", 10), key("CDFORNECED", 21), key("CDIMPOSTO", 2), number("VRALIQUOTA")},
        names({"CDREGRAFISC", "CDFORNECED", "CDIMPOSTO"}),
        {}};
}

TableDef enquadramentoIpi()
{
    return {QStringLiteral("ENQLEGALIPI"),
            {key("CDENQLEGALIPI", 3), text("DSGRUPOCST", 10), text("DSENQLEGALIPI", 500),
             text("CDSITUTRIBENT", 3), text("CDSITUTRIBSAI", 3)},
            names({"CDENQLEGALIPI"}),
            {}};
}

TableDef cest()
{
    return {QStringLiteral("CEST"),
            {key("CDCEST", 9), text("DSCEST", 1000), text("CDNCMSHUTIL", 255), text("CDITEM", 5),
             text("CDSEGMENTO", 2), text("DSSEGMENTO", 255)},
            names({"CDCEST"}),
            {}};
}

TableDef beneficioFiscal()
{
    ColumnDef seq = integer("NRSEQCODAJUSTE");
    seq.notNull = true;
    return {QStringLiteral("BENEFFISCAL"),
            {seq, text("SGESTADO", 2), text("CDAJUSTE", 15), text("DSAJUSTE", 400),
             date("DTINIVALID"), date("DTFIMVALID"), flag("IDTPAJUSTE")},
            names({"NRSEQCODAJUSTE"}),
            {{QStringLiteral("BENEFFISCAL_UF"), names({"SGESTADO", "CDAJUSTE"}), false}}};
}

TableDef classificacaoTributaria()
{
    return {QStringLiteral("CLASSTRIB"),
            {key("CDCLASSTRIB", 6), text("DSCLASSTRIB", 255), text("CDSITUTRIB", 3)},
            names({"CDCLASSTRIB"}),
            {}};
}

// One row; a null DTATUAL means the server's clock (a fixed date serves tests and demos).
TableDef parametros()
{
    return {QStringLiteral("PARAMETROS"),
            {key("CDPARAMETRO", 1), date("DTATUAL")},
            names({"CDPARAMETRO"}),
            {}};
}

TableDef auditoria()
{
    return {QStringLiteral("AUDITLOG"),
            {autoKey("IDAUDITLOG"), date("DTREGISTRO"), text("NMTABELA", 30), text("DSCHAVE", 200),
             flag("IDOPERACAO"), longText("DSVALORANTIGO"), longText("DSVALORNOVO"),
             text("NMUSUARIO", 60)},
            {},
            {{QStringLiteral("AUDITLOG_TAB"), names({"NMTABELA", "DSCHAVE"}), false}}};
}

// Server-assigned numbers: one row per sequence, bumped inside the caller's transaction.
TableDef chaves()
{
    ColumnDef last = integer("NRULTIMO");
    last.notNull = true;
    return {QStringLiteral("CHAVESEQ"), {key("NMCHAVE", 60), last}, names({"NMCHAVE"}), {}};
}

// The change counter of the lists the server keeps in memory (db/ListVersion.h): one row,
// CDVERSAO '1'.
TableDef versaoListas()
{
    ColumnDef counter = integer("NRVERSAO");
    counter.notNull = true;
    return {QStringLiteral("VERSAOLISTAS"), {key("CDVERSAO", 1), counter}, names({"CDVERSAO"}), {}};
}

// The change counter of the rule list the server keeps in memory (db/RuleListVersion.h):
// one row, CDVERSAO '1'.
TableDef versaoRegras()
{
    ColumnDef counter = integer("NRVERSAO");
    counter.notNull = true;
    return {QStringLiteral("VERSAOREGRAS"), {key("CDVERSAO", 1), counter}, names({"CDVERSAO"}), {}};
}

// Which one-time loads have run, so a restart does not load them again.
TableDef cargas()
{
    return {QStringLiteral("CARGAINICIAL"),
            {key("NMCARGA", 30), date("DTCARGA")},
            names({"NMCARGA"}),
            {}};
}

}  // namespace

// The TIPI exceptions ("Ex") of an NCM code of CLASFISC: the same code with another
// description and IPI rate. Kept apart so that every join on CLASFISC still finds one row
// per code; the screens' NCM table lists both.
TableDef excecaoNcm()
{
    return {QStringLiteral("CLASFISCEX"),
            {key("CDCLASFISC", 10), key("CDEXTIPI", 2), text("DSCLASFISC", 2000),
             text("VRALIQIPI", 10), flag("IDATIVO", "S")},
            names({"CDCLASFISC", "CDEXTIPI"}),
            {}};
}

QList<TableDef> registryTables()
{
    return {dadosFiscaisImposto(),
            parametroCst(),
            aliquotaCst(),
            parametroFornecedor(),
            aliquotaSimples(),
            enquadramentoIpi(),
            cest(),
            beneficioFiscal(),
            classificacaoTributaria(),
            excecaoNcm(),
            parametros(),
            auditoria(),
            chaves(),
            versaoListas(),
            cargas(),
            versaoRegras()};
}

}  // namespace db
