#include "taxdetail/TaxDetailLevels.h"

#include "frame/core/RecordSet.h"
#include "taxdetail/ColumnTable.h"

namespace taxdetail {

namespace {

constexpr frame::FieldType S = frame::FieldType::String;
constexpr frame::FieldType D = frame::FieldType::Double;
constexpr const char16_t *kRate = u"#,##0.0000";

// Which levels have a field.
constexpr unsigned kD = 1u << int(Level::Padrao);
constexpr unsigned kN = 1u << int(Level::NCM);
constexpr unsigned kP = 1u << int(Level::Produto);

struct DetailField
{
    const char16_t *name;
    frame::FieldType type;
    int size;
    const char16_t *label;  // null: no label of its own
    const char16_t *displayFormat;
    unsigned levels;
    bool hidden;
};

// The one layout of the three levels, in field order.
constexpr DetailField kFields[] = {
    {u"CDCLASFISC", S, 10, u"Código Classificação Fiscal", nullptr, kN, false},
    {u"DSCLASFISC", S, 50, u"Descrição Classificação Fiscal", nullptr, kN, false},
    {u"CDARVPROD", S, 20, u"Código do Produto", nullptr, kP, false},
    {u"NMPRODUTO", S, 50, u"Nome do Produto", nullptr, kP, false},
    {u"CDPRODUTO", S, 10, u"Produto", nullptr, kP, true},
    {u"CDSITUTRIB", S, 3, u"CST", nullptr, kD | kN | kP, false},
    {u"DSSITUTRIB", S, 255, u"Desc. CST", nullptr, kD | kN | kP, false},
    {u"CDFISCOPER", S, 10, u"CFOP", nullptr, kD | kN | kP, false},
    {u"IDDIFEALIQ", S, 1, u"Dif. Alíquota", nullptr, kD | kN | kP, false},
    {u"IDDIFALIQCUSPR", S, 1, u"Dif. Alíquota Compõe Custo do Produto", nullptr, kD | kN | kP,
     false},
    {u"CDFISCAL", S, 1, u"Código Fiscal", nullptr, kD | kN | kP, false},
    {u"CDPAISORIG", S, 4, u"País Origem", nullptr, kD | kN | kP, false},
    {u"SGESTAORIG", S, 2, u"Estado Origem", nullptr, kD | kN | kP, false},
    {u"CDMUNIORIG", S, 4, u"Município Origem", nullptr, kD | kN | kP, false},
    {u"IDTIPODESTFISC", S, 1, u"Tipo Destino", nullptr, kD | kN | kP, false},
    {u"CDPAISDEST", S, 4, u"Pais Destino", nullptr, kD | kN | kP, false},
    {u"SGESTADEST", S, 2, u"Estado Destino", nullptr, kD | kN | kP, false},
    {u"CDMUNIDEST", S, 4, u"Município Destino", nullptr, kD | kN | kP, false},
    {u"VRALIQUOTA", D, 0, u"Alíquota(%)", kRate, kD | kN | kP, false},
    {u"IDMODBCNFE", S, 1, u"BC ICMS", nullptr, kD | kN | kP, false},
    {u"IDMODBCSTNFE", S, 1, u"BC ICMS ST", nullptr, kD | kN | kP, false},
    {u"IDMOTIDESSTNFE", S, 2, u"Motivo da Desoneração", nullptr, kD | kN | kP, false},
    {u"CDTPCRPICOSTNFE", S, 3, u"Tipo de Crédito", nullptr, kD | kN | kP, false},
    {u"CDNATUBCPCSTNFE", S, 2, u"Natureza da Base de Cálculo", nullptr, kD | kN | kP, false},
    {u"IDCONSMVAPMC", S, 1, u"Considera MVA", nullptr, kD | kN | kP, false},
    {u"IDCONSCOMPBCPMC", S, 1, u"Considera Composição B.C.", nullptr, kD | kN | kP, false},
    {u"VRINIFAIXA", D, 0, u"Vr. Faixa Inicial", kRate, kD | kN | kP, false},
    {u"VRFIMFAIXA", D, 0, u"Vr. Faixa Final", kRate, kD | kN | kP, false},
    {u"VRPARDEDUZ", D, 0, u"Parcela a Deduzir", kRate, kD | kN | kP, false},
    {u"VR1PERREDBC", D, 0, u"1° Red. Base de Cálculo (%)", kRate, kD | kN | kP, false},
    {u"VRPERREDBC", D, 0, u"Red. Base de Cálculo (%)", kRate, kD | kN | kP, false},
    {u"VRPBCSUBTRIB", D, 0, u"Majoração Subs. Tributária (%)", kRate, kD | kN | kP, false},
    {u"IDTRATIMPST", S, 1, u"Tratamento no Documento", nullptr, kD | kN | kP, false},
    {u"IDPMCBASECA", S, 1, u"Utiliza PMC", nullptr, kD | kN | kP, false},
    {u"IDCSTINTEREST", S, 1, u"Operação Interestadual", nullptr, kD | kN | kP, false},
    {u"IDCSTINTERNA", S, 1, u"Operacional Internacional", nullptr, kD | kN | kP, false},
    {u"NMPAISORIG", S, 30, u"Nome País Origem", nullptr, kD | kN | kP, false},
    {u"NMMUNIORIG", S, 30, u"Nome Município Origem", nullptr, kD | kN | kP, false},
    {u"NMPAISDEST", S, 30, u"Nome País Destino", nullptr, kD | kN | kP, false},
    {u"NMMUNIDEST", S, 30, u"Nome Município Destino", nullptr, kD | kN | kP, false},
    {u"CDIMPOSTO", S, 2, nullptr, nullptr, kD | kN | kP, true},
    {u"CDREGRAFISC", S, 10, nullptr, nullptr, kD | kN | kP, true},
    {u"NRSEQDADOSFISC", S, 10, nullptr, nullptr, kD | kN | kP, true},
    {u"CDNATUREC", S, 5, u"Natureza da Receita", nullptr, kD | kN | kP, false},
    {u"CDDETALHEFISC", S, 5, u"Código de Detalhamento", nullptr, kD | kN | kP, false},
    {u"IDTIPOORIGFISC", S, 1, u"Tipo de Origem", nullptr, kD | kN | kP, false},
    {u"CDENQLEGALIPI", S, 3, u"Enquadramento Legal", nullptr, kD | kN | kP, false},
    {u"CDCEST", S, 9, u"CEST", nullptr, kD | kN | kP, false},
    {u"VRADICALIQFECP", D, 0, u"Adicional Alíq. FECP (%)", kRate, kD | kN | kP, false},
    {u"CDBENEFFISCAL", S, 10, u"Cód. Benefício Fiscal", nullptr, kD | kN | kP, false},
    {u"CDMENSAGEM", S, 1, u"Mensagem", nullptr, kD | kN | kP, false},
    {u"IDORIGEMPRODIMP", S, 1, u"Origem", nullptr, kD | kN | kP, true},
    {u"IDCONSDIFALIQ", S, 1, u"Considera Dif. Aliq. ICMS", nullptr, kD | kN | kP, false},
    {u"IDIMPODESONERA", S, 1, u"Imposto Desonerado", nullptr, kD | kN | kP, false},
    {u"IDCONSDESONVRNF", S, 1, u"Considera Desoneração no Valor Total NF", nullptr, kD | kN | kP,
     false},
    {u"CDCOMPST", S, 20, u"Cód. Complementação ST", nullptr, kD | kN | kP, false},
    {u"CDRESTST", S, 20, u"Cód. Restituição ST", nullptr, kD | kN | kP, false},
    {u"VRIMPOSTOREP", D, 0, u"Valor a ser Repassado", nullptr, kD | kN | kP, false},
    {u"VRALIQICMSCBSP", D, 0, u"ICMS Cesta Básica SP (%)", kRate, kD | kN | kP, false},
    {u"IDNUTREDBCFECP", S, 1, u"Desconsidera Redução na BC do FECP", nullptr, kD | kN | kP, false},
    {u"CDCLASSTRIB", S, 6, u"Código da Classificação Tributária", nullptr, kD | kN | kP, false},
    {u"SGUNIDEMB", S, 5, u"Unidade de Medida", nullptr, kN, false},
    {u"VRRANGINI", D, 0, u"Range Inicial", nullptr, kN, false},
    {u"VRRANGFIM", D, 0, u"Range Final", nullptr, kN, false},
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
    for (const LevelDesc &desc : kLevels) {
        if (gridName == QLatin1StringView(desc.grid))
            return &desc;
    }
    return nullptr;
}

void declareFields(frame::RecordSet &set, Level level)
{
    const unsigned bit = 1u << int(level);
    for (const DetailField &row : kFields) {
        if (!(row.levels & bit))
            continue;
        frame::Field *field = set.addField(QString::fromUtf16(row.name), row.type, row.size);
        if (row.label)
            field->setDisplayLabel(QString::fromUtf16(row.label));
        if (row.displayFormat)
            field->setDisplayFormat(QString::fromUtf16(row.displayFormat));
        if (row.hidden)
            field->setVisible(false);
    }
    for (const FieldMask &mask : levelDesc(level).fixedMasks)
        set.fieldByName(mask.field)->setEditMask(QString::fromUtf16(mask.mask));
}

QList<frame::GridColumn> gridColumns(Level level)
{
    return taxdetail::gridColumns(levelDesc(level).columns);
}

}  // namespace taxdetail
