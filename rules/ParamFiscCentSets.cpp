/*
 * Holds the main screen's record sets and detail-level components as constant tables. The field
 * tables come first, kSets then ties them to the form's members, and kTaxLevels and kCfopLevels
 * group the components of each detail level. The tables store pointers to members, not objects, so
 * they depend on no form instance and a caller applies them to the form it has. The three
 * functions at the end hand the tables out as read-only spans.
 */
#include "rules/ParamFiscCentSets.h"

#include "rules/TfrmParamFiscCent.h"

namespace paramfisccent {

namespace {

using frame::FieldRow;
using F = TfrmParamFiscCent;
// Short names for the field types, so that a field fits on one row of the tables below.
constexpr frame::FieldType S = frame::FieldType::String;
constexpr frame::FieldType D = frame::FieldType::Double;
constexpr frame::FieldType DT = frame::FieldType::DateTime;

// The rule list, and the uniqueness check of a typed code with the same layout.
constexpr FieldRow kRegra[] = {
    {.name = u"CDREGRAFISC", .type = S, .size = 10, .label = u"Código", .displayWidth = 12},
    {u"NMREGRAFISC", S, 50, u"Nome"},
    {u"CDGRUPIMPOSTO", S, 10, u"Agrup. Impostos"},
    {u"NMGRUPIMPOSTO", S, 30, u"Nome Agrup. Impostos"},
    {u"DSMENSREGRAFISC", S, 150, u"Observação"},
    {u"DTVALREGRAFISC", DT, 0, u"Validade Inicial"},
    {u"IDUTGRUPOFISCAL", S, 1, u"Utiliza Grupo Fiscal?"},
    {u"IDATIVREGRAFISC", S, 1, u"Ativa"},
};
// A row may stop after the type; the members left out, here the size and the label, take their
// defaults.
constexpr FieldRow kParametros[] = {{u"DTATUAL", DT}};
// The sizes 10 and 30 match the fields of the same names in kRegra. The search in
// RuleGridController copies both values from such a set into the rule list, so change the two
// tables together.
constexpr FieldRow kTaxGroup[] = {{u"CDGRUPIMPOSTO", S, 10, u"Código"},
                                  {u"NMGRUPIMPOSTO", S, 30, u"Nome"}};

// The tax row: its code and name, the rule it belongs to and the tax's usage flags.
constexpr FieldRow kImposto[] = {
    {u"CDIMPOSTO", S, 2, u"Código"},
    {u"IDIMPOBRIGREGRA", S, 1, u"Obrigatório?"},
    {u"NMIMPOSTO", S, 30, u"Nome"},
    {u"CDREGRAFISC", S, 10, nullptr, nullptr, true},
    {u"SUB", S, 1, nullptr, nullptr, true},
    {u"IDUTMUNIORIG", S, 1, nullptr, nullptr, true},
    {u"IDUTUFORIG", S, 1, nullptr, nullptr, true},
    {u"IDUTUFDEST", S, 1, nullptr, nullptr, true},
    {u"IDUTFAIXVLR", S, 1, nullptr, nullptr, true},
    {u"IDUTPARCDED", S, 1, nullptr, nullptr, true},
    {u"ID1UTREDUBC", S, 1, nullptr, nullptr, true},
    {u"IDUTREDUBC", S, 1, nullptr, nullptr, true},
    {u"IDUTVLRQTDEIMPO", S, 1, nullptr, nullptr, true},
    {u"IDUTCFOPREGFISC", S, 1, nullptr, nullptr, true},
    {u"IDUTCSTREGFISC", S, 1, nullptr, nullptr, true},
    {u"CDIMPOSTONFE", S, 2, u"Imposto NFE"},
    {u"IDUTRANGEMB", S, 1, nullptr, nullptr, true},
    {u"IDORIGEMPRODIMP", S, 1, u"Origem"},
    {u"IDORGARRECAD", S, 1, u""},
};
// Plain pairs of group and tax, with no labels. The sizes are those of CDGRUPIMPOSTO in kTaxGroup
// and CDIMPOSTO in kImposto, so a code has the same room on both sides.
constexpr FieldRow kItAgrupImpostos[] = {{u"CDGRUPIMPOSTO", S, 10}, {u"CDIMPOSTO", S, 2}};

// The named form sets displayWidth and leaves the members skipped before it at their defaults; a
// positional row would have to spell those out.
constexpr FieldRow kCadastroCFOP[] = {
    {.name = u"CDCFOPPADRAO", .type = S, .size = 10, .label = u"Código", .displayWidth = 12}};

// The CST parameters of all taxes, and the search list of one tax, which shows only code and
// description. The CSOSN codes of the Simples Nacional have three characters.
constexpr FieldRow kParamCST[] = {
    {u"CDIMPOSTO", S, 2, nullptr, nullptr, true},
    {.name = u"CDSITUTRIB", .type = S, .size = 3, .label = u"Código", .displayWidth = 4},
    {u"DSSITUTRIB", S, 255, u"Descrição"},
    {u"IDUTICDFISCAL3", S, 1, nullptr, nullptr, true},
    {u"IDUTICDFISCAL2", S, 1, nullptr, nullptr, true},
    {u"IDUTICDFISCAL1", S, 1, nullptr, nullptr, true},
    {u"IDUTIALIQQTCST", S, 1, nullptr, nullptr, true},
    {u"IDUTITIPCREDITO", S, 1, nullptr, nullptr, true},
    {u"IDUTNATURECEITA", S, 1, u"Utiliza Natureza da Receita"},
};

// CDSITUTRIBNFE has room for two characters, while CDSITUTRIB in kParamCST has room for three, so
// a code of three characters fits there but not here.
constexpr FieldRow kAliquotaCSTNFe[] = {
    {u"CDIMPOSTO", S, 2}, {u"CDSITUTRIBNFE", S, 2}, {u"VRALIQUOTA", D}};

// This table and the next two describe the same code and description, with sizes 10 and 50, for
// three different sets. A change of size belongs in all three.
constexpr FieldRow kClasFisc[] = {
    {.name = u"CDCLASFISC", .type = S, .size = 10, .label = u"Código", .displayWidth = 15},
    {u"DSCLASFISC", S, 50, u"Descrição"}};
// The same two fields with the one-character IDMARCADO in front, which has no label.
constexpr FieldRow kClasFiscLista[] = {
    {u"IDMARCADO", S, 1}, {u"CDCLASFISC", S, 10, u"Código"}, {u"DSCLASFISC", S, 50, u"Descrição"}};
constexpr FieldRow kClassFiscIncompleto[] = {{u"CDCLASFISC", S, 10}, {u"DSCLASFISC", S, 50}};

constexpr FieldRow kEnqLegalIPI[] = {{u"CDENQLEGALIPI", S, 3, u"Cód."},
                                     {u"DSGRUPOCST", S, 10, u"Grupo CST"},
                                     {u"DSENQLEGALIPI", S, 500, u"Descrição"}};
constexpr FieldRow kCodEspSubTrib[] = {
    {.name = u"CDCEST", .type = S, .size = 9, .label = u"CEST", .displayWidth = 10},
    {u"DSCEST", S, 1000, u"Descrição"},
    {u"CDNCMSHUTIL", S, 255, u"NCM/SH Utilizados"},
    {u"CDITEM", S, 5, u"Item"},
    {u"CDSEGMENTO", S, 2, u"Cód. Segmento"},
    {u"DSSEGMENTO", S, 255, u"Segmento"},
};
// Dates and numbers have no length of their own: their size is written as 0 only because further
// positional values follow it. VRALIQUOTA in kAliquotaCSTNFe, with nothing after the type, leaves
// it out.
constexpr FieldRow kCodBenefFiscal[] = {
    {u"SGESTADO", S, 2, u"Estado"},
    {u"CDAJUSTE", S, 15, u"Cód. Benefício Fiscal"},
    {u"DSAJUSTE", S, 400, u"Benefício Fiiscal"},
    {u"DTINIVALID", DT, 0, u"Data de Início"},
    {u"DTFIMVALID", DT, 0, u"Data de Fim"},
    {u"IDTPAJUSTE", S, 1, nullptr, nullptr, true},
    {u"NRSEQCODAJUSTE", D, 0, nullptr, nullptr, true},
};
constexpr FieldRow kCodClassTrib[] = {
    {.name = u"CDCLASSTRIB", .type = S, .size = 6, .label = u"Código", .displayWidth = 9},
    {u"DSCLASSTRIB", S, 255, u"Descrição"}};

// Lays out both cdsGrupoFiscal and cdsAuxGrupoFiscal, so a field added here reaches the list and
// its auxiliary set alike.
constexpr FieldRow kGrupoFiscal[] = {{u"CDGRUPOFISC", S, 3, u"Código"},
                                     {u"DSGRUPOFISC", S, 30, u"Descrição"},
                                     {u"CDREGRAFISC", S, 10, nullptr, nullptr, true}};
// DSMENSREGRAFISC is also a field of kRegra, with the same size of 150 but another label there.
constexpr FieldRow kMensagemRegra[] = {{u"CDREGRAFISC", S, 10, nullptr, nullptr, true},
                                       {u"NRMENSREGRAFISC", S, 10, nullptr, nullptr, true},
                                       {u"DSMENSREGRAFISC", S, 150, u"Descrição"}};
// DSMENSAGEM is the one labelled field; the others place the message and carry no label. It takes
// 120 characters, against 150 for DSMENSREGRAFISC above, so the two texts do not have the same
// limit.
constexpr FieldRow kMensagem[] = {
    {u"CDREGRAFISC", S, 10, nullptr, nullptr, true},
    {u"CDIMPOSTO", S, 2, nullptr, nullptr, true},
    {u"CDCLASFISC", S, 10, nullptr, nullptr, true},
    {u"NRSEQDADOSFISC", S, 10, nullptr, nullptr, true},
    {u"CDPRODUTO", S, 10, nullptr, nullptr, true},
    {u"IDCFOPINTEREST", S, 1, nullptr, nullptr, true},
    {u"NRSEQMSG", S, 4, nullptr, nullptr, true},
    {u"DSMENSAGEM", S, 120, u"Descrição"},
};

// One row per set: the form's member, its name as text, and its fields. The name is typed by hand
// beside the member, so a renamed member needs both changed. Several sets share one layout, such
// as cdsRegra and cdsVdRegra with kRegra, and a change to that layout reaches all of them.
const SetRow kSets[] = {
    {&F::cdsRegra, "cdsRegra", kRegra},
    {&F::cdsParametros, "cdsParametros", kParametros},
    {&F::cdsCadastroCFOP, "cdsCadastroCFOP", kCadastroCFOP},
    {&F::cdsParamCST, "cdsParamCST", kParamCST},
    {&F::cdsPesqParamCST, "cdsPesqParamCST", kParamCST},
    {&F::cdsAliquotaCSTNFe, "cdsAliquotaCSTNFe", kAliquotaCSTNFe},
    {&F::cdsClasFisc, "cdsClasFisc", kClasFisc},
    {&F::cdsClasFiscLista, "cdsClasFiscLista", kClasFiscLista},
    {&F::cdsPesqClassFiscIncompleto, "cdsPesqClassFiscIncompleto", kClassFiscIncompleto},
    {&F::cdsEnqLegalIPI, "cdsEnqLegalIPI", kEnqLegalIPI},
    {&F::cdsCodEspSubTrib, "cdsCodEspSubTrib", kCodEspSubTrib},
    {&F::cdsCodBenefFiscal, "cdsCodBenefFiscal", kCodBenefFiscal},
    {&F::cdsCodClassTrib, "cdsCodClassTrib", kCodClassTrib},
    {&F::cdsVdRegra, "cdsVdRegra", kRegra},
    {&F::cdsAgrupImpostos, "cdsAgrupImpostos", kTaxGroup},
    {&F::cdsVdAgrupImpostos, "cdsVdAgrupImpostos", kTaxGroup},
    {&F::cdsVinculoFiscal, "cdsVinculoFiscal", {}},  // only its emptiness is read
    // Its fields and their texts come from the error list (ErrorListTexts.h).
    {&F::cdsConsultaErroRegraFiscal, "cdsConsultaErroRegraFiscal", {}},
    {&F::cdsImposto, "cdsImposto", kImposto},
    // The same read fills both: the validation finds the tax's rows already in the rule.
    {&F::cdsVdImposto, "cdsVdImposto", kImposto},
    {&F::cdsItAgrupImpostos, "cdsItAgrupImpostos", kItAgrupImpostos},
    {&F::cdsGrupoFiscal, "cdsGrupoFiscal", kGrupoFiscal},
    {&F::cdsAuxGrupoFiscal, "cdsAuxGrupoFiscal", kGrupoFiscal},
    {&F::cdsMensagemRegra, "cdsMensagemRegra", kMensagemRegra},
    {&F::cdsMensagem, "cdsMensagem", kMensagem},
};

// The position is the level: 0 is the default, 1 the NCM and 2 the product. The members called
// just dbgNCM and tshNCM belong to the tax side; the CFOP side has dbgNCMCFOP and tshNCMCFOP.
const LevelMembers kTaxLevels[] = {
    {&F::cdsImpostoPadrao, &F::cdsAuxImpostoPadrao, &F::dtsImpostoPadrao, &F::dbgImpostoPadrao,
     &F::tshImpostoPadrao, &F::mnuPadrao},
    {&F::cdsImpostoNCM, &F::cdsAuxImpostoNCM, &F::dtsImpostoNCM, &F::dbgNCM, &F::tshNCM,
     &F::mnuImpostoNCM},
    {&F::cdsImpostoProduto, &F::cdsAuxProdutoImposto, &F::dtsImpostoProduto, &F::dbgImpostoProduto,
     &F::tshImpostoProduto, &F::mnuProduto},
};
// The same three positions as kTaxLevels. The product level is the one whose set, source and grid
// are called plain cdsCFOP, dtsCFOP and dbgCFOP.
const LevelMembers kCfopLevels[] = {
    {&F::cdsPadraoCFOP, &F::cdsAuxCFOPPadrao, &F::dtsPadraoCFOP, &F::dbgPadraoCFOP,
     &F::tshPadraoCFOP, &F::mnuPadraoCFOP},
    {&F::cdsNCMCFOP, &F::cdsAuxNCMCFOP, &F::dtsNCMCFOP, &F::dbgNCMCFOP, &F::tshNCMCFOP,
     &F::mnuNCMCFOP},
    {&F::cdsCFOP, &F::cdsAuxProdutoCFOP, &F::dtsCFOP, &F::dbgCFOP, &F::tshProdutoCFOP,
     &F::mnuProdutoCFOP},
};

}  // namespace

// The span refers to a static table, so it stays valid for the whole run and takes its length from
// the rows above.
std::span<const SetRow> recordSets()
{
    return kSets;
}

// Callers pair these rows with taxdetail::levels() by index, so a level added or moved there needs
// the same change in kTaxLevels.
std::span<const LevelMembers> taxLevelMembers()
{
    return kTaxLevels;
}

std::span<const LevelMembers> cfopLevelMembers()
{
    return kCfopLevels;
}

}  // namespace paramfisccent
