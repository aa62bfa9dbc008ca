#include "cfop/CfopLevels.h"

#include "frame/core/RecordSet.h"
#include "taxdetail/ColumnTable.h"
#include "taxdetail/LevelTable.h"

namespace cfop {

namespace {

using taxdetail::ColumnRow;
using taxdetail::kEllipsis;
using taxdetail::kPickList;
using taxdetail::kReadOnly;

constexpr frame::FieldType S = frame::FieldType::String;

constexpr unsigned kD = 1u << int(Level::Padrao);
constexpr unsigned kN = 1u << int(Level::NCM);
constexpr unsigned kP = 1u << int(Level::Produto);
constexpr unsigned kAll = kD | kN | kP;

constexpr taxdetail::LevelField kFields[] = {
    {{u"CDREGRAFISC", S, 10, nullptr, nullptr, true}, kAll},
    {{u"CDCLASFISC", S, 10, u"Código Classificação Fiscal", nullptr, false}, kN},
    {{u"DSCLASFISC", S, 50, u"Descrição Classificação Fiscal", nullptr, false}, kN},
    {{u"CDARVPROD", S, 20, u"Código do Produto", nullptr, false}, kP},
    {{u"NMPRODUTO", S, 50, u"Nome do Produto", nullptr, false}, kP},
    {{u"CDPRODUTO", S, 10, u"Produto", nullptr, true}, kP},
    {{u"CDFISCOPER", S, 10, u"CFOP", nullptr, false}, kAll},
    {{u"DSCFOPPADRAO", S, 250, u"Desc. CFOP", nullptr, false}, kAll},
    {{u"IDCFOPINTEREST", S, 1, u"Operação Interestadual", nullptr, false}, kAll},
    {{u"IDDIFEALIQ", S, 1, u"Dif. Aliquota", nullptr, false}, kAll},
    {{u"IDDIFALIQCUSPR", S, 1, u"Dif. Alíquota Compõe  Custo do Produto", nullptr, false}, kAll},
    {{u"CDMODDOCFISC", S, 2, u"Documento Fiscal", nullptr, false}, kAll},
    {{u"DSMODDOCFISC", S, 40, u"Desc. Doc. Fiscal", nullptr, false}, kAll},
    {{u"CDMENSAGEM", S, 1, u"Mensagem", nullptr, false}, kAll},
};

constexpr const char16_t *kKeysPadrao[] = {u"DSCFOPPADRAO", u"DSMODDOCFISC", u"CDMENSAGEM"};
constexpr const char16_t *kKeysNCM[] = {u"CDCLASFISC", u"DSCLASFISC", u"CDMENSAGEM"};
constexpr const char16_t *kKeysProduto[] = {u"CDARVPROD", u"NMPRODUTO", u"DSCFOPPADRAO",
                                            u"DSMODDOCFISC", u"CDMENSAGEM"};

constexpr ColumnRow kColumnsPadrao[] = {
    {u"CDFISCOPER", 0, 0},     {u"IDCFOPINTEREST", 0, kPickList}, {u"IDDIFEALIQ", 0, 0},
    {u"IDDIFALIQCUSPR", 0, 0}, {u"CDMENSAGEM", 0, kEllipsis},
};
constexpr ColumnRow kColumnsNCM[] = {
    {u"CDCLASFISC", 0, 0},         {u"DSCLASFISC", 0, kReadOnly},
    {u"CDFISCOPER", 0, 0},         {u"IDCFOPINTEREST", 0, kPickList},
    {u"IDDIFEALIQ", 0, 0},         {u"IDDIFALIQCUSPR", 0, 0},
    {u"CDMENSAGEM", 0, kEllipsis},
};
constexpr ColumnRow kColumnsProduto[] = {
    {u"CDARVPROD", 109, 0},        {u"NMPRODUTO", 166, 0},
    {u"CDFISCOPER", 0, 0},         {u"IDCFOPINTEREST", 0, kPickList},
    {u"IDDIFEALIQ", 0, 0},         {u"IDDIFALIQCUSPR", 0, 0},
    {u"CDMENSAGEM", 0, kEllipsis},
};

const LevelDesc kLevels[] = {
    {Level::Padrao, "cdsPadraoCFOP", "cdsAuxCFOPPadrao", "dtsPadraoCFOP", "dbgPadraoCFOP",
     "tshPadraoCFOP", u"Padrão", nullptr, u"CDFISCOPER", u"CDFISCOPER", "getPadraoCFOP", false,
     "SetPadraoCFOP", "SetMsgCFOPPad", "CP", true, kKeysPadrao, kColumnsPadrao},
    {Level::NCM, "cdsNCMCFOP", "cdsAuxNCMCFOP", "dtsNCMCFOP", "dbgNCMCFOP", "tshNCMCFOP",
     u"Por NCM", u"CDCLASFISC", u"DSCLASFISC", u"CDCLASFISC", "getNCMCFOP", true, "SetNCMCFOP",
     "SetMsgNCMCFOP", "CN", true, kKeysNCM, kColumnsNCM},
    {Level::Produto, "cdsCFOP", "cdsAuxProdutoCFOP", "dtsCFOP", "dbgCFOP", "tshProdutoCFOP",
     u"Por Produto", u"CDPRODUTO", u"NMPRODUTO", u"CDARVPROD", "getCFOP", true, "SetCFOP",
     "SetMsgCFOPProd", "CR", false, kKeysProduto, kColumnsProduto},
};

}  // namespace

std::span<const LevelDesc> levels()
{
    return kLevels;
}

const LevelDesc &levelDesc(Level level)
{
    return kLevels[int(level)];
}

const LevelDesc *levelOfGrid(QStringView gridName)
{
    return taxdetail::findByGrid(levels(), gridName);
}

void declareFields(frame::RecordSet &set, Level level)
{
    taxdetail::declareLevelFields(set, kFields, int(level));
}

QList<frame::GridColumn> gridColumns(Level level)
{
    return taxdetail::gridColumns(levelDesc(level).columns);
}

}  // namespace cfop
