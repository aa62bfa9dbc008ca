#include "cfop/CfopLevels.h"

#include "frame/core/RecordSet.h"
#include "taxdetail/ColumnTable.h"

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

struct CfopField
{
    const char16_t *name;
    int size;
    const char16_t *label;  // null: no label of its own
    unsigned levels;
    bool hidden;
};

constexpr CfopField kFields[] = {
    {u"CDREGRAFISC", 10, nullptr, kAll, true},
    {u"CDCLASFISC", 10, u"Código Classificação Fiscal", kN, false},
    {u"DSCLASFISC", 50, u"Descrição Classificação Fiscal", kN, false},
    {u"CDARVPROD", 20, u"Código do Produto", kP, false},
    {u"NMPRODUTO", 50, u"Nome do Produto", kP, false},
    {u"CDPRODUTO", 10, u"Produto", kP, true},
    {u"CDFISCOPER", 10, u"CFOP", kAll, false},
    {u"DSCFOPPADRAO", 250, u"Desc. CFOP", kAll, false},
    {u"IDCFOPINTEREST", 1, u"Operação Interestadual", kAll, false},
    {u"IDDIFEALIQ", 1, u"Dif. Aliquota", kAll, false},
    {u"IDDIFALIQCUSPR", 1, u"Dif. Alíquota Compõe  Custo do Produto", kAll, false},
    {u"CDMODDOCFISC", 2, u"Documento Fiscal", kAll, false},
    {u"DSMODDOCFISC", 40, u"Desc. Doc. Fiscal", kAll, false},
    {u"CDMENSAGEM", 1, u"Mensagem", kAll, false},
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
    for (const LevelDesc &desc : kLevels) {
        if (gridName == QLatin1StringView(desc.grid))
            return &desc;
    }
    return nullptr;
}

void declareFields(frame::RecordSet &set, Level level)
{
    const unsigned bit = 1u << int(level);
    for (const CfopField &row : kFields) {
        if (!(row.levels & bit))
            continue;
        frame::Field *field = set.addField(QString::fromUtf16(row.name), S, row.size);
        if (row.label)
            field->setDisplayLabel(QString::fromUtf16(row.label));
        if (row.hidden)
            field->setVisible(false);
    }
}

QList<frame::GridColumn> gridColumns(Level level)
{
    return taxdetail::gridColumns(levelDesc(level).columns);
}

}  // namespace cfop
