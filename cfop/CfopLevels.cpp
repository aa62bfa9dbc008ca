/*
 * Describes the three levels of CFOP records as constant tables, which levels() hands out to the
 * shared level machinery. The levels share one field table and one column table, where a mask on
 * each row tells which levels have it. Load arguments, key fields, check chains and message
 * arguments are chosen per level in the descriptors. A change to a shared table therefore reaches
 * every level its mask names.
 */
#include "cfop/CfopLevels.h"

namespace cfop {

namespace {

using namespace taxdetail;

constexpr frame::FieldType S = frame::FieldType::String;

// The mask closing each row selects the levels: nine fields belong to all three, the NCM level
// adds two and the product level three, which makes nine, eleven and twelve fields. A name used in
// the tables below must exist here for the same level.
constexpr LevelField kFields[] = {
    {{u"CDREGRAFISC", S, 10, nullptr, nullptr, true}, kAllLevels},
    {{u"CDCLASFISC", S, 10, u"Código Classificação Fiscal", nullptr, false}, kNcm},
    {{u"DSCLASFISC", S, 50, u"Descrição Classificação Fiscal", nullptr, false}, kNcm},
    {{u"CDARVPROD", S, 20, u"Código do Produto", nullptr, false}, kProduct},
    {{u"NMPRODUTO", S, 50, u"Nome do Produto", nullptr, false}, kProduct},
    {{u"CDPRODUTO", S, 10, u"Produto", nullptr, true}, kProduct},
    {{u"CDFISCOPER", S, 10, u"CFOP", nullptr, false}, kAllLevels},
    {{u"DSCFOPPADRAO", S, 250, u"Desc. CFOP", nullptr, false}, kAllLevels},
    {{u"IDCFOPINTEREST", S, 1, u"Operação Interestadual", nullptr, false}, kAllLevels},
    {{u"IDDIFEALIQ", S, 1, u"Dif. Aliquota", nullptr, false}, kAllLevels},
    {{u"IDDIFALIQCUSPR", S, 1, u"Dif. Alíquota Compõe  Custo do Produto", nullptr, false},
     kAllLevels},
    {{u"CDMODDOCFISC", S, 2, u"Documento Fiscal", nullptr, false}, kAllLevels},
    {{u"DSMODDOCFISC", S, 40, u"Desc. Doc. Fiscal", nullptr, false}, kAllLevels},
    {{u"CDMENSAGEM", S, 1, u"Mensagem", nullptr, false}, kAllLevels},
};

// The default grid gets five columns, the other two seven each. Fields without a row here, such as
// CDPRODUTO or CDMODDOCFISC, are still in the record but have no column.
constexpr LevelColumn kColumns[] = {
    {u"CDCLASFISC", kNcm},
    {u"DSCLASFISC", kNcm, {}, kReadOnly},
    {u"CDARVPROD", kProduct, {0, 0, 109}},
    {u"NMPRODUTO", kProduct, {0, 0, 166}},
    {u"CDFISCOPER", kAllLevels},
    {u"IDCFOPINTEREST", kAllLevels, {}, kPickList},
    {u"IDDIFEALIQ", kAllLevels},
    {u"IDDIFALIQCUSPR", kAllLevels},
    {u"CDMENSAGEM", kAllLevels, {}, kEllipsis},
};

// cfopGridRules() sets keyFieldsLocked for the NCM and product grids but not for the default one,
// so this list locks nothing under that rule.
constexpr const char16_t *kKeysPadrao[] = {u"DSCFOPPADRAO", u"DSMODDOCFISC", u"CDMENSAGEM"};
constexpr const char16_t *kKeysNCM[] = {u"CDCLASFISC", u"DSCLASFISC", u"CDMENSAGEM"};
constexpr const char16_t *kKeysProduto[] = {u"CDARVPROD", u"NMPRODUTO", u"DSCFOPPADRAO",
                                            u"DSMODDOCFISC", u"CDMENSAGEM"};

// The CFOPs of the current rule: (rule[, "T"]).
constexpr const char16_t *kLoadPadrao[] = {u"CDREGRAFISC"};
constexpr const char16_t *kLoadScoped[] = {u"CDREGRAFISC", kAll};

// A new record starts with scope "T", which meets every other scope. Unless the user narrows it,
// the post is refused as soon as the comparison copy holds a record with the same key, or any
// record at the default level.
constexpr NewValue kNewValues[] = {
    {u"IDCFOPINTEREST", u"T"},
    {u"IDDIFALIQCUSPR", u"N"},
    {u"IDDIFEALIQ", u"N"},
    {u"CDMENSAGEM", u"N"},
};

// The before-post chains: the level's key first, the rule's code last.
constexpr CfopStep kChainPadrao[] = {CfopStep::Cfop, CfopStep::DocumentModel, CfopStep::Interstate,
                                     CfopStep::DefaultDuplicate, CfopStep::RuleKey};
// No DefaultDuplicate step is needed here: NcmKey itself compares the scopes among records of the
// same NCM. As it comes first, a scope already taken is refused before the CFOP and the document
// model are checked.
constexpr CfopStep kChainNCM[] = {CfopStep::NcmKey, CfopStep::Cfop, CfopStep::DocumentModel,
                                  CfopStep::Interstate, CfopStep::RuleKey};
// ProductKey likewise includes the scope comparison, among records with the same CDARVPROD.
constexpr CfopStep kChainProduto[] = {CfopStep::ProductKey, CfopStep::Cfop, CfopStep::DocumentModel,
                                      CfopStep::Interstate, CfopStep::RuleKey};

// The message saves' arguments after the delta, read from the record just posted.
constexpr const char16_t *kMessageKeysPadrao[] = {u"CDREGRAFISC", u"IDCFOPINTEREST"};
constexpr const char16_t *kMessageKeysNCM[] = {u"CDREGRAFISC", u"CDCLASFISC", u"IDCFOPINTEREST"};
// The product is sent as CDPRODUTO, the field messageLoadArguments() also uses to load the
// messages, and not as the CDARVPROD shown in the grid.
constexpr const char16_t *kMessageKeysProduto[] = {u"CDREGRAFISC", u"CDPRODUTO", u"IDCFOPINTEREST"};

// The record set names are also the detailSet names in the message contexts "CP", "CN" and "CR",
// so a rename must be made in both places. Designated initializers have to follow the order in
// which LevelDesc declares its members, and a member left out takes its default.
constexpr LevelDesc kLevels[] = {
    {.level = Level::Padrao,
     .recordSet = "cdsPadraoCFOP",
     .aux = "cdsAuxCFOPPadrao",
     .dataSource = "dtsPadraoCFOP",
     .grid = "dbgPadraoCFOP",
     .page = "tshPadraoCFOP",
     .caption = u"Padrão",
     .menuItem = "mnuPadraoCFOP",
     .nameField = u"CDFISCOPER",
     .loadMethod = "getPadraoCFOP",
     .loadArgs = kLoadPadrao,
     .keyFields = kKeysPadrao,
     .fields = kFields,
     .columns = kColumns,
     .newValues = kNewValues,
     .firstField = u"CDFISCOPER",
     .cfopBeforePost = kChainPadrao,
     .save = {.method = "SetPadraoCFOP",
              .messageMethod = "SetMsgCFOPPad",
              .messageArgs = kMessageKeysPadrao,
              .keyed = false}},
    {.level = Level::NCM,
     .recordSet = "cdsNCMCFOP",
     .aux = "cdsAuxNCMCFOP",
     .dataSource = "dtsNCMCFOP",
     .grid = "dbgNCMCFOP",
     .page = "tshNCMCFOP",
     .caption = u"Por NCM",
     .menuItem = "mnuNCMCFOP",
     .nameField = u"DSCLASFISC",
     .loadMethod = "getNCMCFOP",
     .loadArgs = kLoadScoped,
     .keyFields = kKeysNCM,
     .pictureField = u"CDCLASFISC",
     .pictureKind = 7,
     .fields = kFields,
     .columns = kColumns,
     .newValues = kNewValues,
     .firstField = u"CDCLASFISC",
     .ncmOperations = true,
     .cfopBeforePost = kChainNCM,
     .save = {.method = "SetNCMCFOP",
              .messageMethod = "SetMsgNCMCFOP",
              .messageArgs = kMessageKeysNCM,
              .keyed = false}},
    {.level = Level::Produto,
     .recordSet = "cdsCFOP",
     .aux = "cdsAuxProdutoCFOP",
     .dataSource = "dtsCFOP",
     .grid = "dbgCFOP",
     .page = "tshProdutoCFOP",
     .caption = u"Por Produto",
     .menuItem = "mnuProdutoCFOP",
     .nameField = u"NMPRODUTO",
     .loadMethod = "getCFOP",
     .loadArgs = kLoadScoped,
     .keyFields = kKeysProduto,
     .pictureField = u"CDARVPROD",
     .pictureKind = 0,
     .fields = kFields,
     .columns = kColumns,
     .newValues = kNewValues,
     .firstField = u"CDARVPROD",
     .keepsUntouchedRowOnExit = true,
     .cfopBeforePost = kChainProduto,
     .save = {.method = "SetCFOP",
              .messageMethod = "SetMsgCFOPProd",
              .messageArgs = kMessageKeysProduto,
              .keyed = false,
              .stateChangeBeforeStatus = true,
              .emptiesMessagesWithRecord = true}},
};

}  // namespace

std::span<const taxdetail::LevelDesc> levels()
{
    // The array has static storage, so the span and references to its elements, such as the one
    // CfopChecks keeps, stay valid while the program runs.
    return kLevels;
}

}  // namespace cfop
