/*
 * Constant tables that describe the three levels of detail records; the one function, levels(),
 * hands them out. Each descriptor in kLevels points at the arrays above it. The field, column and
 * new-value tables are shared by all three, and a level mask on each field and column row says
 * where that row counts, while key lists, step chains and message keys are picked per descriptor.
 * Field names are repeated as plain text from table to table, so a renamed field has to be changed
 * in each one that lists it. Order carries meaning in the column, new-value and chain arrays.
 */
#include "taxdetail/TaxDetailLevels.h"

namespace taxdetail {

namespace {

// Short name that keeps the rows of kFields narrow. A string row gives its length as the next
// value, so CDSITUTRIB holds up to 3 characters and DSSITUTRIB up to 255; a code that grows on the
// server needs its length raised here too.
constexpr frame::FieldType S = frame::FieldType::String;
// Rows of this type have no length and give 0 in that place. Their format is kRate, except for
// VRIMPOSTOREP, VRRANGINI and VRRANGFIM, which pass nullptr and so bring no format of their own.
constexpr frame::FieldType D = frame::FieldType::Double;
// Number picture with thousands grouping and four fixed decimals: in the usual reading of such
// pictures, 1234.5 shows as 1,234.5000 and 0.5 as 0.5000. It is shared by percentages, range
// limits and the deductible amount, so a change here reaches all of them at once.
constexpr const char16_t *kRate = u"#,##0.0000";

// The one layout of the three levels, in field order.
constexpr LevelField kFields[] = {
    {{u"CDCLASFISC", S, 10, u"Código Classificação Fiscal", nullptr, false}, kNcm},
    {{u"DSCLASFISC", S, 50, u"Descrição Classificação Fiscal", nullptr, false}, kNcm},
    {{u"CDARVPROD", S, 20, u"Código do Produto", nullptr, false}, kProduct},
    {{u"NMPRODUTO", S, 50, u"Nome do Produto", nullptr, false}, kProduct},
    {{u"CDPRODUTO", S, 10, u"Produto", nullptr, true}, kProduct},
    {{u"CDSITUTRIB", S, 3, u"CST", nullptr, false}, kAllLevels},
    {{u"DSSITUTRIB", S, 255, u"Desc. CST", nullptr, false}, kAllLevels},
    {{u"CDFISCOPER", S, 10, u"CFOP", nullptr, false}, kAllLevels},
    {{u"IDDIFEALIQ", S, 1, u"Dif. Alíquota", nullptr, false}, kAllLevels},
    {{u"IDDIFALIQCUSPR", S, 1, u"Dif. Alíquota Compõe Custo do Produto", nullptr, false},
     kAllLevels},
    {{u"CDFISCAL", S, 1, u"Código Fiscal", nullptr, false}, kAllLevels},
    {{u"CDPAISORIG", S, 4, u"País Origem", nullptr, false}, kAllLevels},
    {{u"SGESTAORIG", S, 2, u"Estado Origem", nullptr, false}, kAllLevels},
    {{u"CDMUNIORIG", S, 4, u"Município Origem", nullptr, false}, kAllLevels},
    {{u"IDTIPODESTFISC", S, 1, u"Tipo Destino", nullptr, false}, kAllLevels},
    {{u"CDPAISDEST", S, 4, u"Pais Destino", nullptr, false}, kAllLevels},
    {{u"SGESTADEST", S, 2, u"Estado Destino", nullptr, false}, kAllLevels},
    {{u"CDMUNIDEST", S, 4, u"Município Destino", nullptr, false}, kAllLevels},
    {{u"VRALIQUOTA", D, 0, u"Alíquota(%)", kRate, false}, kAllLevels},
    {{u"IDMODBCNFE", S, 1, u"BC ICMS", nullptr, false}, kAllLevels},
    {{u"IDMODBCSTNFE", S, 1, u"BC ICMS ST", nullptr, false}, kAllLevels},
    {{u"IDMOTIDESSTNFE", S, 2, u"Motivo da Desoneração", nullptr, false}, kAllLevels},
    {{u"CDTPCRPICOSTNFE", S, 3, u"Tipo de Crédito", nullptr, false}, kAllLevels},
    {{u"CDNATUBCPCSTNFE", S, 2, u"Natureza da Base de Cálculo", nullptr, false}, kAllLevels},
    {{u"IDCONSMVAPMC", S, 1, u"Considera MVA", nullptr, false}, kAllLevels},
    {{u"IDCONSCOMPBCPMC", S, 1, u"Considera Composição B.C.", nullptr, false}, kAllLevels},
    {{u"VRINIFAIXA", D, 0, u"Vr. Faixa Inicial", kRate, false}, kAllLevels},
    {{u"VRFIMFAIXA", D, 0, u"Vr. Faixa Final", kRate, false}, kAllLevels},
    {{u"VRPARDEDUZ", D, 0, u"Parcela a Deduzir", kRate, false}, kAllLevels},
    {{u"VR1PERREDBC", D, 0, u"1° Red. Base de Cálculo (%)", kRate, false}, kAllLevels},
    {{u"VRPERREDBC", D, 0, u"Red. Base de Cálculo (%)", kRate, false}, kAllLevels},
    {{u"VRPBCSUBTRIB", D, 0, u"Majoração Subs. Tributária (%)", kRate, false}, kAllLevels},
    {{u"IDTRATIMPST", S, 1, u"Tratamento no Documento", nullptr, false}, kAllLevels},
    {{u"IDPMCBASECA", S, 1, u"Utiliza PMC", nullptr, false}, kAllLevels},
    {{u"IDCSTINTEREST", S, 1, u"Operação Interestadual", nullptr, false}, kAllLevels},
    {{u"IDCSTINTERNA", S, 1, u"Operacional Internacional", nullptr, false}, kAllLevels},
    {{u"NMPAISORIG", S, 30, u"Nome País Origem", nullptr, false}, kAllLevels},
    {{u"NMMUNIORIG", S, 30, u"Nome Município Origem", nullptr, false}, kAllLevels},
    {{u"NMPAISDEST", S, 30, u"Nome País Destino", nullptr, false}, kAllLevels},
    {{u"NMMUNIDEST", S, 30, u"Nome Município Destino", nullptr, false}, kAllLevels},
    {{u"CDIMPOSTO", S, 2, nullptr, nullptr, true}, kAllLevels},
    {{u"CDREGRAFISC", S, 10, nullptr, nullptr, true}, kAllLevels},
    {{u"NRSEQDADOSFISC", S, 10, nullptr, nullptr, true}, kAllLevels},
    {{u"CDNATUREC", S, 5, u"Natureza da Receita", nullptr, false}, kAllLevels},
    {{u"CDDETALHEFISC", S, 5, u"Código de Detalhamento", nullptr, false}, kAllLevels},
    {{u"IDTIPOORIGFISC", S, 1, u"Tipo de Origem", nullptr, false}, kAllLevels},
    {{u"CDENQLEGALIPI", S, 3, u"Enquadramento Legal", nullptr, false}, kAllLevels},
    {{u"CDCEST", S, 9, u"CEST", nullptr, false}, kAllLevels},
    {{u"VRADICALIQFECP", D, 0, u"Adicional Alíq. FECP (%)", kRate, false}, kAllLevels},
    {{u"CDBENEFFISCAL", S, 10, u"Cód. Benefício Fiscal", nullptr, false}, kAllLevels},
    {{u"CDMENSAGEM", S, 1, u"Mensagem", nullptr, false}, kAllLevels},
    {{u"IDORIGEMPRODIMP", S, 1, u"Origem", nullptr, true}, kAllLevels},
    {{u"IDCONSDIFALIQ", S, 1, u"Considera Dif. Aliq. ICMS", nullptr, false}, kAllLevels},
    {{u"IDIMPODESONERA", S, 1, u"Imposto Desonerado", nullptr, false}, kAllLevels},
    {{u"IDCONSDESONVRNF", S, 1, u"Considera Desoneração no Valor Total NF", nullptr, false},
     kAllLevels},
    {{u"CDCOMPST", S, 20, u"Cód. Complementação ST", nullptr, false}, kAllLevels},
    {{u"CDRESTST", S, 20, u"Cód. Restituição ST", nullptr, false}, kAllLevels},
    {{u"VRIMPOSTOREP", D, 0, u"Valor a ser Repassado", nullptr, false}, kAllLevels},
    {{u"VRALIQICMSCBSP", D, 0, u"ICMS Cesta Básica SP (%)", kRate, false}, kAllLevels},
    {{u"IDNUTREDBCFECP", S, 1, u"Desconsidera Redução na BC do FECP", nullptr, false}, kAllLevels},
    {{u"CDCLASSTRIB", S, 6, u"Código da Classificação Tributária", nullptr, false}, kAllLevels},
    {{u"SGUNIDEMB", S, 5, u"Unidade de Medida", nullptr, false}, kNcm},
    {{u"VRRANGINI", D, 0, u"Range Inicial", nullptr, false}, kNcm},
    {{u"VRRANGFIM", D, 0, u"Range Final", nullptr, false}, kNcm},
};

// These are not the identifying columns of the record, in spite of the name: the list holds four
// place names, the CST description and the message flag. kColumns makes the first five read-only
// and gives CDMENSAGEM an ellipsis. Each name must match a row of kFields whose mask includes the
// default level.
constexpr const char16_t *kKeysPadrao[] = {u"NMPAISORIG", u"NMMUNIORIG", u"NMPAISDEST",
                                           u"NMMUNIDEST", u"DSSITUTRIB", u"CDMENSAGEM"};
// CDCLASFISC and DSCLASFISC are rows that kFields limits to kNcm, so this list fits no other
// level. It is not the default list with additions: of those six names it shares CDMENSAGEM only.
constexpr const char16_t *kKeysNCM[] = {u"CDCLASFISC", u"DSCLASFISC", u"CDMENSAGEM"};
// The six names of the default list, in the same order, with the product's code and name put in
// front. A name added to kKeysPadrao does not arrive here by itself; the two arrays are
// independent.
constexpr const char16_t *kKeysProduto[] = {u"CDARVPROD",  u"NMPRODUTO",  u"NMPAISORIG",
                                            u"NMMUNIORIG", u"NMPAISDEST", u"NMMUNIDEST",
                                            u"DSSITUTRIB", u"CDMENSAGEM"};

// Only the NCM level keeps its destination municipality to digits.
constexpr FieldMask kMasksNCM[] = {{u"CDMUNIDEST", u"9999;0; "}};

// The details of the current tax: (rule, tax[, "T"], origin) of the tax row.
constexpr const char16_t *kLoadPadrao[] = {u"CDREGRAFISC", u"CDIMPOSTO", u"IDORIGEMPRODIMP"};
// Shared by the NCM and product loads. The values are matched by position, so kAll has to stay
// third, between the tax and the origin. It is the one entry that is a constant value and not the
// name of a field in the tax row, so code that walks this list must tell the two apart.
constexpr const char16_t *kLoadScoped[] = {u"CDREGRAFISC", u"CDIMPOSTO", kAll, u"IDORIGEMPRODIMP"};

// Every level but NCM. One row of kColumns uses it: the second IDCSTINTERNA, which follows
// IDCSTINTEREST, while the kNcm row for the same field precedes it. The two masks together cover
// each level once, so the field appears once per grid, in a different place. If the masks
// overlapped, a level would list the column twice.
constexpr LevelMask kDP = kDefault | kProduct;

// Every level's new record, in the order written: the scope types go through their change
// rules, which leave the origin and destination empty.
constexpr NewValue kNewValues[] = {
    {u"IDCSTINTEREST", u"T"},   {u"IDCSTINTERNA", u"T"},    {u"IDMODBCNFE", u"3"},
    {u"IDMODBCSTNFE", u"4"},    {u"IDMOTIDESSTNFE", u"9"},  {u"IDPMCBASECA", u"N"},
    {u"IDCONSMVAPMC", u"3"},    {u"IDCONSCOMPBCPMC", u"3"}, {u"IDTIPODESTFISC", u"E"},
    {u"IDTIPOORIGFISC", u"E"},  {u"CDMENSAGEM", u"N"},      {u"IDDIFALIQCUSPR", u"N"},
    {u"IDDIFEALIQ", u"N"},      {u"IDCONSDIFALIQ", u"N"},   {u"IDIMPODESONERA", u"N"},
    {u"IDCONSDESONVRNF", u"N"}, {u"IDNUTREDBCFECP", u"N"},  {u"IDORIGEMPRODIMP", kFromOwner},
};

// The grids' columns, in order, with each level's widths (default, NCM, product).
constexpr LevelColumn kColumns[] = {
    {u"CDCLASFISC", kNcm, {0, 135, 0}},
    {u"DSCLASFISC", kNcm, {}, kReadOnly},
    {u"CDARVPROD", kProduct},
    {u"NMPRODUTO", kProduct, {}, kReadOnly},
    {u"CDFISCAL", kAllLevels, {81, 87, 87}, kPickList},
    {u"CDSITUTRIB", kAllLevels, {63, 69, 69}},
    {u"DSSITUTRIB", kAllLevels, {210, 163, 163}, kReadOnly},
    {u"CDFISCOPER", kAllLevels, {0, 0, 78}},
    {u"CDCLASSTRIB", kAllLevels, {166, 166, 166}},
    {u"IDDIFEALIQ", kAllLevels},
    {u"IDDIFALIQCUSPR", kAllLevels},
    {u"IDTIPOORIGFISC", kAllLevels, {}, kPickList},
    {u"CDPAISORIG", kAllLevels},
    {u"NMPAISORIG", kAllLevels, {}, kReadOnly},
    {u"SGESTAORIG", kAllLevels, {0, 75, 75}},
    {u"CDMUNIORIG", kAllLevels, {88, 89, 89}},
    {u"NMMUNIORIG", kAllLevels, {}, kReadOnly},
    {u"IDTIPODESTFISC", kAllLevels, {}, kPickList},
    {u"CDPAISDEST", kAllLevels},
    {u"NMPAISDEST", kAllLevels, {}, kReadOnly},
    {u"SGESTADEST", kAllLevels, {77, 81, 81}},
    {u"CDMUNIDEST", kAllLevels, {89, 92, 92}},
    {u"NMMUNIDEST", kAllLevels, {}, kReadOnly},
    {u"IDCONSDIFALIQ", kAllLevels},
    // The NCM grid shows the national scope before the state scope.
    {u"IDCSTINTERNA", kNcm, {}, kPickList},
    {u"IDCSTINTEREST", kAllLevels, {}, kPickList},
    {u"IDCSTINTERNA", kDP, {}, kPickList},
    {u"VRINIFAIXA", kAllLevels},
    {u"VRFIMFAIXA", kAllLevels},
    {u"VRPARDEDUZ", kAllLevels},
    {u"VR1PERREDBC", kAllLevels},
    {u"VRPERREDBC", kAllLevels},
    {u"VRALIQUOTA", kAllLevels, {58, 0, 0}},
    {u"VRALIQICMSCBSP", kAllLevels},
    {u"VRIMPOSTOREP", kAllLevels},
    {u"VRPBCSUBTRIB", kAllLevels},
    {u"IDTRATIMPST", kAllLevels, {}, kPickList},
    {u"IDPMCBASECA", kAllLevels},
    {u"IDCONSMVAPMC", kAllLevels, {}, kPickList},
    {u"IDCONSCOMPBCPMC", kAllLevels, {}, kPickList},
    {u"IDMODBCNFE", kAllLevels, {115, 108, 108}, kPickList},
    {u"IDMODBCSTNFE", kAllLevels, {125, 141, 141}, kPickList},
    {u"IDMOTIDESSTNFE", kAllLevels, {}, kPickList},
    {u"CDTPCRPICOSTNFE", kAllLevels},
    {u"CDNATUBCPCSTNFE", kAllLevels},
    {u"CDDETALHEFISC", kAllLevels},
    // The quantity range by packaging unit exists per NCM only.
    {u"VRRANGINI", kNcm},
    {u"VRRANGFIM", kNcm},
    {u"SGUNIDEMB", kNcm},
    {u"CDENQLEGALIPI", kAllLevels},
    {u"CDCEST", kAllLevels, {65, 65, 65}},
    {u"VRADICALIQFECP", kAllLevels, {125, 125, 125}},
    {u"IDNUTREDBCFECP", kAllLevels, {194, 194, 194}},
    {u"IDIMPODESONERA", kAllLevels},
    {u"IDCONSDESONVRNF", kAllLevels},
    {u"CDBENEFFISCAL", kAllLevels},
    {u"CDCOMPST", kAllLevels},
    {u"CDRESTST", kAllLevels},
    {u"CDMENSAGEM", kAllLevels, {}, kEllipsis},
};

// The before-post chains: one order of steps per level.
using Step = ChainStep;
// Fourteen steps, and the array order is the order of the checks. This level has no NCM or product
// code, so there is no LevelKey step; its scope consistency check and overlap scan come with
// General instead, through kGeneralPadrao. They therefore come after the origin, destination and
// ScopeAgreement steps, with only StCodes behind them. A step moved across General changes which
// problem is met first when a record has several.
constexpr ChainStep kChainPadrao[] = {
    Step::CopyKeys,       Step::ScopeFlags, Step::FiscalCode,       Step::Cst,
    Step::ValueRange,     Step::Cfop,       Step::OriginScope,      Step::DestinationScope,
    Step::ReferenceCodes, Step::CestFormat, Step::RateDifferential, Step::ScopeAgreement,
    Step::General,        Step::StCodes};
// The NCM is checked (and its records scanned) after the flags; the quantity range follows
// the CST, and the CFOP comes before the value range. The list of empty fields goes with
// the save.
constexpr ChainStep kChainNCM[] = {Step::CopyKeys,
                                   Step::ScopeFlags,
                                   Step::LevelKey,
                                   Step::FiscalCode,
                                   Step::Cst,
                                   Step::QuantityRange,
                                   Step::Cfop,
                                   Step::ValueRange,
                                   Step::OriginScope,
                                   Step::DestinationScope,
                                   Step::ReferenceCodes,
                                   Step::CestFormat,
                                   Step::RateDifferential,
                                   Step::ScopeAgreement,
                                   Step::General,
                                   Step::StCodes,
                                   Step::EmptyFieldList};
// A product record keeps its state flag when a state is empty, and refuses a rate
// differential before its reference codes are checked.
constexpr ChainStep kChainProduto[] = {Step::CopyKeys,
                                       Step::ScopeFlagsKeepingStateFlag,
                                       Step::LevelKey,
                                       Step::FiscalCode,
                                       Step::Cst,
                                       Step::ValueRange,
                                       Step::Cfop,
                                       Step::OriginScope,
                                       Step::DestinationScope,
                                       Step::RateDifferential,
                                       Step::ReferenceCodes,
                                       Step::CestFormat,
                                       Step::ScopeAgreement,
                                       Step::General,
                                       Step::StCodes};

// What the General step covers at the default level. The first four entries equal kGeneralScoped
// and should be kept in step with it. The last two are here because the default chain has no
// LevelKey step to cover them. RateGiven stands ahead of RateRange, so a missing rate is dealt
// with before its limits are, and OverlapScan, which has to compare against other records, comes
// last.
constexpr GeneralCheck kGeneralPadrao[] = {
    GeneralCheck::RateGiven,     GeneralCheck::RateRange,        GeneralCheck::ServerRate,
    GeneralCheck::CstParameters, GeneralCheck::ScopeConsistency, GeneralCheck::OverlapScan};
// The NCM and the product check their scope with their key.
constexpr GeneralCheck kGeneralScoped[] = {GeneralCheck::RateGiven, GeneralCheck::RateRange,
                                           GeneralCheck::ServerRate, GeneralCheck::CstParameters};

// The message saves' keys after their delta; NRSEQDADOSFISC is the detail's key.
constexpr const char16_t *kMessageKeysPadrao[] = {u"CDREGRAFISC", u"CDIMPOSTO", u"NRSEQDADOSFISC"};
// The default list with the NCM code inserted before the sequence. These are positional arguments
// of SetMsgImpNCM, so the order must agree with that method and the detail's own key stays last.
constexpr const char16_t *kMessageKeysNCM[] = {u"CDREGRAFISC", u"CDIMPOSTO", u"CDCLASFISC",
                                               u"NRSEQDADOSFISC"};
// Takes CDPRODUTO and not CDARVPROD, the code the grid shows. CDPRODUTO has no row in kColumns, so
// it has to be filled in on the record by other means before a message is saved.
constexpr const char16_t *kMessageKeysProduto[] = {u"CDREGRAFISC", u"CDIMPOSTO", u"CDPRODUTO",
                                                   u"NRSEQDADOSFISC"};

// One entry per level, in the order default, NCM, product, which is also the order of the three
// widths in a kColumns row: {0, 135, 0} is 135 for NCM only. Designated initialisers must follow
// the member order of LevelDesc, and a member left out keeps its default. firstField is the first
// column left once the mask is applied: the four leading rows of kColumns belong to NCM or
// product, so the default level starts at CDFISCAL, NCM at CDCLASFISC and product at CDARVPROD.
// Reordering those rows means revisiting firstField.
constexpr LevelDesc kLevels[] = {
    {.level = Level::Padrao,
     .recordSet = "cdsImpostoPadrao",
     .aux = "cdsAuxImpostoPadrao",
     .dataSource = "dtsImpostoPadrao",
     .grid = "dbgImpostoPadrao",
     .page = "tshImpostoPadrao",
     .caption = u"Padrão",
     .menuItem = "mnuPadrao",
     .nameField = u"NMIMPOSTO",
     .nameOfOwner = true,
     .loadMethod = "getImpostoPadrao",
     .loadArgs = kLoadPadrao,
     .keyFields = kKeysPadrao,
     .fields = kFields,
     .columns = kColumns,
     .newValues = kNewValues,
     .firstField = u"CDFISCAL",
     .cancelAsksOnlyWhileEditing = true,
     .refreshAfterCancel = true,
     .pmcColumns = true,
     .beforePost = kChainPadrao,
     .generalChecks = kGeneralPadrao,
     .save = {.method = "SetImpostoPadrao",
              .messageMethod = "SetMsgImpPad",
              .messageArgs = kMessageKeysPadrao,
              .refreshBeforeStatus = true}},
    {.level = Level::NCM,
     .recordSet = "cdsImpostoNCM",
     .aux = "cdsAuxImpostoNCM",
     .dataSource = "dtsImpostoNCM",
     .grid = "dbgNCM",
     .page = "tshNCM",
     .caption = u"Por NCM",
     .menuItem = "mnuImpostoNCM",
     .nameField = u"DSCLASFISC",
     .loadMethod = "getImpostoNCM",
     .loadArgs = kLoadScoped,
     .keyFields = kKeysNCM,
     .pictureField = u"CDCLASFISC",
     .pictureKind = 7,
     .fields = kFields,
     .fixedMasks = kMasksNCM,
     .columns = kColumns,
     .newValues = kNewValues,
     .firstField = u"CDCLASFISC",
     .ncmOperations = true,
     .pmcColumns = true,
     .beforePost = kChainNCM,
     .generalChecks = kGeneralScoped,
     .save = {.method = "SetImpostoNCM",
              .sendsEmptyFields = true,
              .messageMethod = "SetMsgImpNCM",
              .messageArgs = kMessageKeysNCM}},
    {.level = Level::Produto,
     .recordSet = "cdsImpostoProduto",
     .aux = "cdsAuxProdutoImposto",
     .dataSource = "dtsImpostoProduto",
     .grid = "dbgImpostoProduto",
     .page = "tshImpostoProduto",
     .caption = u"Por Produto",
     .menuItem = "mnuProduto",
     .nameField = u"NMPRODUTO",
     .loadMethod = "getImpostoProduto",
     .loadArgs = kLoadScoped,
     .keyFields = kKeysProduto,
     .pictureField = u"CDARVPROD",
     .pictureKind = 0,
     .fields = kFields,
     .columns = kColumns,
     .newValues = kNewValues,
     .firstField = u"CDARVPROD",
     .ncmOperations = true,
     .pmcColumns = true,
     .beforePost = kChainProduto,
     .generalChecks = kGeneralScoped,
     .save = {.method = "SetImpostoProduto",
              .messageMethod = "SetMsgImpProd",
              .messageArgs = kMessageKeysProduto}},
};

}  // namespace

// Returns a view, not a copy. The descriptors and the arrays they refer to have static storage, so
// callers may keep the span or a pointer to an entry for the life of the program, and must not try
// to free or change them.
std::span<const LevelDesc> levels()
{
    // The span takes its length from the array type, so a fourth entry in kLevels would be
    // included without a change here. The column widths, level masks and chains would still need
    // their own additions.
    return kLevels;
}

}  // namespace taxdetail
