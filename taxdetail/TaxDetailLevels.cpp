#include "taxdetail/TaxDetailLevels.h"

#include "frame/core/RecordSet.h"
#include "taxdetail/ColumnTable.h"
#include "taxdetail/LevelTable.h"

namespace taxdetail {

namespace {

constexpr frame::FieldType S = frame::FieldType::String;
constexpr frame::FieldType D = frame::FieldType::Double;
constexpr const char16_t *kRate = u"#,##0.0000";

// Which levels have a field.
constexpr unsigned kD = 1u << int(Level::Padrao);
constexpr unsigned kN = 1u << int(Level::NCM);
constexpr unsigned kP = 1u << int(Level::Produto);

// The one layout of the three levels, in field order.
constexpr LevelField kFields[] = {
    {{u"CDCLASFISC", S, 10, u"Código Classificação Fiscal", nullptr, false}, kN},
    {{u"DSCLASFISC", S, 50, u"Descrição Classificação Fiscal", nullptr, false}, kN},
    {{u"CDARVPROD", S, 20, u"Código do Produto", nullptr, false}, kP},
    {{u"NMPRODUTO", S, 50, u"Nome do Produto", nullptr, false}, kP},
    {{u"CDPRODUTO", S, 10, u"Produto", nullptr, true}, kP},
    {{u"CDSITUTRIB", S, 3, u"CST", nullptr, false}, kD | kN | kP},
    {{u"DSSITUTRIB", S, 255, u"Desc. CST", nullptr, false}, kD | kN | kP},
    {{u"CDFISCOPER", S, 10, u"CFOP", nullptr, false}, kD | kN | kP},
    {{u"IDDIFEALIQ", S, 1, u"Dif. Alíquota", nullptr, false}, kD | kN | kP},
    {{u"IDDIFALIQCUSPR", S, 1, u"Dif. Alíquota Compõe Custo do Produto", nullptr, false},
     kD | kN | kP},
    {{u"CDFISCAL", S, 1, u"Código Fiscal", nullptr, false}, kD | kN | kP},
    {{u"CDPAISORIG", S, 4, u"País Origem", nullptr, false}, kD | kN | kP},
    {{u"SGESTAORIG", S, 2, u"Estado Origem", nullptr, false}, kD | kN | kP},
    {{u"CDMUNIORIG", S, 4, u"Município Origem", nullptr, false}, kD | kN | kP},
    {{u"IDTIPODESTFISC", S, 1, u"Tipo Destino", nullptr, false}, kD | kN | kP},
    {{u"CDPAISDEST", S, 4, u"Pais Destino", nullptr, false}, kD | kN | kP},
    {{u"SGESTADEST", S, 2, u"Estado Destino", nullptr, false}, kD | kN | kP},
    {{u"CDMUNIDEST", S, 4, u"Município Destino", nullptr, false}, kD | kN | kP},
    {{u"VRALIQUOTA", D, 0, u"Alíquota(%)", kRate, false}, kD | kN | kP},
    {{u"IDMODBCNFE", S, 1, u"BC ICMS", nullptr, false}, kD | kN | kP},
    {{u"IDMODBCSTNFE", S, 1, u"BC ICMS ST", nullptr, false}, kD | kN | kP},
    {{u"IDMOTIDESSTNFE", S, 2, u"Motivo da Desoneração", nullptr, false}, kD | kN | kP},
    {{u"CDTPCRPICOSTNFE", S, 3, u"Tipo de Crédito", nullptr, false}, kD | kN | kP},
    {{u"CDNATUBCPCSTNFE", S, 2, u"Natureza da Base de Cálculo", nullptr, false}, kD | kN | kP},
    {{u"IDCONSMVAPMC", S, 1, u"Considera MVA", nullptr, false}, kD | kN | kP},
    {{u"IDCONSCOMPBCPMC", S, 1, u"Considera Composição B.C.", nullptr, false}, kD | kN | kP},
    {{u"VRINIFAIXA", D, 0, u"Vr. Faixa Inicial", kRate, false}, kD | kN | kP},
    {{u"VRFIMFAIXA", D, 0, u"Vr. Faixa Final", kRate, false}, kD | kN | kP},
    {{u"VRPARDEDUZ", D, 0, u"Parcela a Deduzir", kRate, false}, kD | kN | kP},
    {{u"VR1PERREDBC", D, 0, u"1° Red. Base de Cálculo (%)", kRate, false}, kD | kN | kP},
    {{u"VRPERREDBC", D, 0, u"Red. Base de Cálculo (%)", kRate, false}, kD | kN | kP},
    {{u"VRPBCSUBTRIB", D, 0, u"Majoração Subs. Tributária (%)", kRate, false}, kD | kN | kP},
    {{u"IDTRATIMPST", S, 1, u"Tratamento no Documento", nullptr, false}, kD | kN | kP},
    {{u"IDPMCBASECA", S, 1, u"Utiliza PMC", nullptr, false}, kD | kN | kP},
    {{u"IDCSTINTEREST", S, 1, u"Operação Interestadual", nullptr, false}, kD | kN | kP},
    {{u"IDCSTINTERNA", S, 1, u"Operacional Internacional", nullptr, false}, kD | kN | kP},
    {{u"NMPAISORIG", S, 30, u"Nome País Origem", nullptr, false}, kD | kN | kP},
    {{u"NMMUNIORIG", S, 30, u"Nome Município Origem", nullptr, false}, kD | kN | kP},
    {{u"NMPAISDEST", S, 30, u"Nome País Destino", nullptr, false}, kD | kN | kP},
    {{u"NMMUNIDEST", S, 30, u"Nome Município Destino", nullptr, false}, kD | kN | kP},
    {{u"CDIMPOSTO", S, 2, nullptr, nullptr, true}, kD | kN | kP},
    {{u"CDREGRAFISC", S, 10, nullptr, nullptr, true}, kD | kN | kP},
    {{u"NRSEQDADOSFISC", S, 10, nullptr, nullptr, true}, kD | kN | kP},
    {{u"CDNATUREC", S, 5, u"Natureza da Receita", nullptr, false}, kD | kN | kP},
    {{u"CDDETALHEFISC", S, 5, u"Código de Detalhamento", nullptr, false}, kD | kN | kP},
    {{u"IDTIPOORIGFISC", S, 1, u"Tipo de Origem", nullptr, false}, kD | kN | kP},
    {{u"CDENQLEGALIPI", S, 3, u"Enquadramento Legal", nullptr, false}, kD | kN | kP},
    {{u"CDCEST", S, 9, u"CEST", nullptr, false}, kD | kN | kP},
    {{u"VRADICALIQFECP", D, 0, u"Adicional Alíq. FECP (%)", kRate, false}, kD | kN | kP},
    {{u"CDBENEFFISCAL", S, 10, u"Cód. Benefício Fiscal", nullptr, false}, kD | kN | kP},
    {{u"CDMENSAGEM", S, 1, u"Mensagem", nullptr, false}, kD | kN | kP},
    {{u"IDORIGEMPRODIMP", S, 1, u"Origem", nullptr, true}, kD | kN | kP},
    {{u"IDCONSDIFALIQ", S, 1, u"Considera Dif. Aliq. ICMS", nullptr, false}, kD | kN | kP},
    {{u"IDIMPODESONERA", S, 1, u"Imposto Desonerado", nullptr, false}, kD | kN | kP},
    {{u"IDCONSDESONVRNF", S, 1, u"Considera Desoneração no Valor Total NF", nullptr, false},
     kD | kN | kP},
    {{u"CDCOMPST", S, 20, u"Cód. Complementação ST", nullptr, false}, kD | kN | kP},
    {{u"CDRESTST", S, 20, u"Cód. Restituição ST", nullptr, false}, kD | kN | kP},
    {{u"VRIMPOSTOREP", D, 0, u"Valor a ser Repassado", nullptr, false}, kD | kN | kP},
    {{u"VRALIQICMSCBSP", D, 0, u"ICMS Cesta Básica SP (%)", kRate, false}, kD | kN | kP},
    {{u"IDNUTREDBCFECP", S, 1, u"Desconsidera Redução na BC do FECP", nullptr, false},
     kD | kN | kP},
    {{u"CDCLASSTRIB", S, 6, u"Código da Classificação Tributária", nullptr, false}, kD | kN | kP},
    {{u"SGUNIDEMB", S, 5, u"Unidade de Medida", nullptr, false}, kN},
    {{u"VRRANGINI", D, 0, u"Range Inicial", nullptr, false}, kN},
    {{u"VRRANGFIM", D, 0, u"Range Final", nullptr, false}, kN},
};

constexpr const char16_t *kKeysPadrao[] = {u"NMPAISORIG", u"NMMUNIORIG", u"NMPAISDEST",
                                           u"NMMUNIDEST", u"DSSITUTRIB", u"CDMENSAGEM"};
constexpr const char16_t *kKeysNCM[] = {u"CDCLASFISC", u"DSCLASFISC", u"CDMENSAGEM"};
constexpr const char16_t *kKeysProduto[] = {u"CDARVPROD",  u"NMPRODUTO",  u"NMPAISORIG",
                                            u"NMMUNIORIG", u"NMPAISDEST", u"NMMUNIDEST",
                                            u"DSSITUTRIB", u"CDMENSAGEM"};

// Only the NCM level keeps its destination municipality to digits.
constexpr FieldMask kMasksNCM[] = {{u"CDMUNIDEST", u"9999;0; "}};

constexpr ColumnRow kColumnsPadrao[] = {
    {u"CDFISCAL", 81, kPickList},
    {u"CDSITUTRIB", 63, 0},
    {u"DSSITUTRIB", 210, kReadOnly},
    {u"CDFISCOPER", 0, 0},
    {u"CDCLASSTRIB", 166, 0},
    {u"IDDIFEALIQ", 0, 0},
    {u"IDDIFALIQCUSPR", 0, 0},
    {u"IDTIPOORIGFISC", 0, kPickList},
    {u"CDPAISORIG", 0, 0},
    {u"NMPAISORIG", 0, kReadOnly},
    {u"SGESTAORIG", 0, 0},
    {u"CDMUNIORIG", 88, 0},
    {u"NMMUNIORIG", 0, kReadOnly},
    {u"IDTIPODESTFISC", 0, kPickList},
    {u"CDPAISDEST", 0, 0},
    {u"NMPAISDEST", 0, kReadOnly},
    {u"SGESTADEST", 77, 0},
    {u"CDMUNIDEST", 89, 0},
    {u"NMMUNIDEST", 0, kReadOnly},
    {u"IDCONSDIFALIQ", 0, 0},
    {u"IDCSTINTEREST", 0, kPickList},
    {u"IDCSTINTERNA", 0, kPickList},
    {u"VRINIFAIXA", 0, 0},
    {u"VRFIMFAIXA", 0, 0},
    {u"VRPARDEDUZ", 0, 0},
    {u"VR1PERREDBC", 0, 0},
    {u"VRPERREDBC", 0, 0},
    {u"VRALIQUOTA", 58, 0},
    {u"VRALIQICMSCBSP", 0, 0},
    {u"VRIMPOSTOREP", 0, 0},
    {u"VRPBCSUBTRIB", 0, 0},
    {u"IDTRATIMPST", 0, kPickList},
    {u"IDPMCBASECA", 0, 0},
    {u"IDCONSMVAPMC", 0, kPickList},
    {u"IDCONSCOMPBCPMC", 0, kPickList},
    {u"IDMODBCNFE", 115, kPickList},
    {u"IDMODBCSTNFE", 125, kPickList},
    {u"IDMOTIDESSTNFE", 0, kPickList},
    {u"CDTPCRPICOSTNFE", 0, 0},
    {u"CDNATUBCPCSTNFE", 0, 0},
    {u"CDDETALHEFISC", 0, 0},
    {u"CDENQLEGALIPI", 0, 0},
    {u"CDCEST", 65, 0},
    {u"VRADICALIQFECP", 125, 0},
    {u"IDNUTREDBCFECP", 194, 0},
    {u"IDIMPODESONERA", 0, 0},
    {u"IDCONSDESONVRNF", 0, 0},
    {u"CDBENEFFISCAL", 0, 0},
    {u"CDCOMPST", 0, 0},
    {u"CDRESTST", 0, 0},
    {u"CDMENSAGEM", 0, kEllipsis},
};
constexpr ColumnRow kColumnsNCM[] = {
    {u"CDCLASFISC", 135, 0},
    {u"DSCLASFISC", 0, kReadOnly},
    {u"CDFISCAL", 87, kPickList},
    {u"CDSITUTRIB", 69, 0},
    {u"DSSITUTRIB", 163, kReadOnly},
    {u"CDFISCOPER", 0, 0},
    {u"CDCLASSTRIB", 166, 0},
    {u"IDDIFEALIQ", 0, 0},
    {u"IDDIFALIQCUSPR", 0, 0},
    {u"IDTIPOORIGFISC", 0, kPickList},
    {u"CDPAISORIG", 0, 0},
    {u"NMPAISORIG", 0, kReadOnly},
    {u"SGESTAORIG", 75, 0},
    {u"CDMUNIORIG", 89, 0},
    {u"NMMUNIORIG", 0, kReadOnly},
    {u"IDTIPODESTFISC", 0, kPickList},
    {u"CDPAISDEST", 0, 0},
    {u"NMPAISDEST", 0, kReadOnly},
    {u"SGESTADEST", 81, 0},
    {u"CDMUNIDEST", 92, 0},
    {u"NMMUNIDEST", 0, kReadOnly},
    {u"IDCONSDIFALIQ", 0, 0},
    {u"IDCSTINTERNA", 0, kPickList},
    {u"IDCSTINTEREST", 0, kPickList},
    {u"VRINIFAIXA", 0, 0},
    {u"VRFIMFAIXA", 0, 0},
    {u"VRPARDEDUZ", 0, 0},
    {u"VR1PERREDBC", 0, 0},
    {u"VRPERREDBC", 0, 0},
    {u"VRALIQUOTA", 0, 0},
    {u"VRALIQICMSCBSP", 0, 0},
    {u"VRIMPOSTOREP", 0, 0},
    {u"VRPBCSUBTRIB", 0, 0},
    {u"IDTRATIMPST", 0, kPickList},
    {u"IDPMCBASECA", 0, 0},
    {u"IDCONSMVAPMC", 0, kPickList},
    {u"IDCONSCOMPBCPMC", 0, kPickList},
    {u"IDMODBCNFE", 108, kPickList},
    {u"IDMODBCSTNFE", 141, kPickList},
    {u"IDMOTIDESSTNFE", 0, kPickList},
    {u"CDTPCRPICOSTNFE", 0, 0},
    {u"CDNATUBCPCSTNFE", 0, 0},
    {u"CDDETALHEFISC", 0, 0},
    {u"VRRANGINI", 0, 0},
    {u"VRRANGFIM", 0, 0},
    {u"SGUNIDEMB", 0, 0},
    {u"CDENQLEGALIPI", 0, 0},
    {u"CDCEST", 65, 0},
    {u"VRADICALIQFECP", 125, 0},
    {u"IDNUTREDBCFECP", 194, 0},
    {u"IDIMPODESONERA", 0, 0},
    {u"IDCONSDESONVRNF", 0, 0},
    {u"CDBENEFFISCAL", 0, 0},
    {u"CDCOMPST", 0, 0},
    {u"CDRESTST", 0, 0},
    {u"CDMENSAGEM", 0, kEllipsis},
};
constexpr ColumnRow kColumnsProduto[] = {
    {u"CDARVPROD", 0, 0},
    {u"NMPRODUTO", 0, kReadOnly},
    {u"CDFISCAL", 87, kPickList},
    {u"CDSITUTRIB", 69, 0},
    {u"DSSITUTRIB", 163, kReadOnly},
    {u"CDFISCOPER", 78, 0},
    {u"CDCLASSTRIB", 166, 0},
    {u"IDDIFEALIQ", 0, 0},
    {u"IDDIFALIQCUSPR", 0, 0},
    {u"IDTIPOORIGFISC", 0, kPickList},
    {u"CDPAISORIG", 0, 0},
    {u"NMPAISORIG", 0, kReadOnly},
    {u"SGESTAORIG", 75, 0},
    {u"CDMUNIORIG", 89, 0},
    {u"NMMUNIORIG", 0, kReadOnly},
    {u"IDTIPODESTFISC", 0, kPickList},
    {u"CDPAISDEST", 0, 0},
    {u"NMPAISDEST", 0, kReadOnly},
    {u"SGESTADEST", 81, 0},
    {u"CDMUNIDEST", 92, 0},
    {u"NMMUNIDEST", 0, kReadOnly},
    {u"IDCONSDIFALIQ", 0, 0},
    {u"IDCSTINTEREST", 0, kPickList},
    {u"IDCSTINTERNA", 0, kPickList},
    {u"VRINIFAIXA", 0, 0},
    {u"VRFIMFAIXA", 0, 0},
    {u"VRPARDEDUZ", 0, 0},
    {u"VR1PERREDBC", 0, 0},
    {u"VRPERREDBC", 0, 0},
    {u"VRALIQUOTA", 0, 0},
    {u"VRALIQICMSCBSP", 0, 0},
    {u"VRIMPOSTOREP", 0, 0},
    {u"VRPBCSUBTRIB", 0, 0},
    {u"IDTRATIMPST", 0, kPickList},
    {u"IDPMCBASECA", 0, 0},
    {u"IDCONSMVAPMC", 0, kPickList},
    {u"IDCONSCOMPBCPMC", 0, kPickList},
    {u"IDMODBCNFE", 108, kPickList},
    {u"IDMODBCSTNFE", 141, kPickList},
    {u"IDMOTIDESSTNFE", 0, kPickList},
    {u"CDTPCRPICOSTNFE", 0, 0},
    {u"CDNATUBCPCSTNFE", 0, 0},
    {u"CDDETALHEFISC", 0, 0},
    {u"CDENQLEGALIPI", 0, 0},
    {u"CDCEST", 65, 0},
    {u"VRADICALIQFECP", 125, 0},
    {u"IDNUTREDBCFECP", 194, 0},
    {u"IDIMPODESONERA", 0, 0},
    {u"IDCONSDESONVRNF", 0, 0},
    {u"CDBENEFFISCAL", 0, 0},
    {u"CDCOMPST", 0, 0},
    {u"CDRESTST", 0, 0},
    {u"CDMENSAGEM", 0, kEllipsis},
};

const LevelDesc kLevels[] = {
    {Level::Padrao,
     "cdsImpostoPadrao",
     "cdsAuxImpostoPadrao",
     "dtsImpostoPadrao",
     "dbgImpostoPadrao",
     "tshImpostoPadrao",
     u"Padrão",
     nullptr,
     "dtsImposto",
     u"NMIMPOSTO",
     u"CDFISCAL",
     "getImpostoPadrao",
     false,
     "SetImpostoPadrao",
     "SetMsgImpPad",
     "IP",
     kKeysPadrao,
     {},
     kColumnsPadrao},
    {Level::NCM, "cdsImpostoNCM", "cdsAuxImpostoNCM", "dtsImpostoNCM", "dbgNCM", "tshNCM",
     u"Por NCM", u"CDCLASFISC", "dtsImpostoNCM", u"DSCLASFISC", u"CDCLASFISC", "getImpostoNCM",
     true, "SetImpostoNCM", "SetMsgImpNCM", "IN", kKeysNCM, kMasksNCM, kColumnsNCM},
    {Level::Produto,
     "cdsImpostoProduto",
     "cdsAuxProdutoImposto",
     "dtsImpostoProduto",
     "dbgImpostoProduto",
     "tshImpostoProduto",
     u"Por Produto",
     u"CDPRODUTO",
     "dtsImpostoProduto",
     u"NMPRODUTO",
     u"CDARVPROD",
     "getImpostoProduto",
     true,
     "SetImpostoProduto",
     "SetMsgImpProd",
     "IR",
     kKeysProduto,
     {},
     kColumnsProduto},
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
    return findByGrid(levels(), gridName);
}

void declareFields(frame::RecordSet &set, Level level)
{
    declareLevelFields(set, kFields, int(level));
    for (const FieldMask &mask : levelDesc(level).fixedMasks)
        set.fieldByName(mask.field)->setEditMask(QString::fromUtf16(mask.mask));
}

QList<frame::GridColumn> gridColumns(Level level)
{
    return taxdetail::gridColumns(levelDesc(level).columns);
}

}  // namespace taxdetail
