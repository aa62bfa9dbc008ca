#include "rules/TfrmParamFiscCent.h"
#include "rules/TfrmParamFiscCentLayout.h"

#include "cfop/CfopLevels.h"
#include "frame/core/DataSource.h"
#include "frame/core/FieldTable.h"
#include "frame/core/RecordSet.h"
#include "taxdetail/TaxDetailLevels.h"

// The record sets besides the rule list, with the fields of those this screen fills.

namespace paramfisccent {

namespace {

using frame::FieldRow;
constexpr frame::FieldType S = frame::FieldType::String;
constexpr frame::FieldType D = frame::FieldType::Double;
constexpr frame::FieldType DT = frame::FieldType::DateTime;

constexpr FieldRow kCadastroCFOP[] = {{u"CDCFOPPADRAO", S, 10, u"Código"}};

// The CST parameters of all taxes; the search list of one tax has the same fields and shows
// only code and description.
constexpr FieldRow kParamCST[] = {
    {u"CDIMPOSTO", S, 2, nullptr, nullptr, true},
    {u"CDSITUTRIB", S, 3, u"Código"},
    {u"DSSITUTRIB", S, 255, u"Descrição"},
    {u"IDUTICDFISCAL3", S, 1, nullptr, nullptr, true},
    {u"IDUTICDFISCAL2", S, 1, nullptr, nullptr, true},
    {u"IDUTICDFISCAL1", S, 1, nullptr, nullptr, true},
    {u"IDUTIALIQQTCST", S, 1, nullptr, nullptr, true},
    {u"IDUTITIPCREDITO", S, 1, nullptr, nullptr, true},
    {u"IDUTNATURECEITA", S, 1, u"Utiliza Natureza da Receita"},
};

constexpr FieldRow kAliquotaCSTNFe[] = {
    {u"CDIMPOSTO", S, 2}, {u"CDSITUTRIBNFE", S, 2}, {u"VRALIQUOTA", D}};

constexpr FieldRow kClasFisc[] = {{u"CDCLASFISC", S, 10, u"Código"},
                                  {u"DSCLASFISC", S, 50, u"Descrição"}};
constexpr FieldRow kClasFiscLista[] = {
    {u"IDMARCADO", S, 1}, {u"CDCLASFISC", S, 10, u"Código"}, {u"DSCLASFISC", S, 50, u"Descrição"}};
constexpr FieldRow kClassFiscIncompleto[] = {{u"CDCLASFISC", S, 10}, {u"DSCLASFISC", S, 50}};

constexpr FieldRow kEnqLegalIPI[] = {{u"CDENQLEGALIPI", S, 3, u"Cód."},
                                     {u"DSGRUPOCST", S, 10, u"Grupo CST"},
                                     {u"DSENQLEGALIPI", S, 500, u"Descrição"}};
constexpr FieldRow kCodEspSubTrib[] = {
    {u"CDCEST", S, 9, u"CEST"},
    {u"DSCEST", S, 1000, u"Descrição"},
    {u"CDNCMSHUTIL", S, 255, u"NCM/SH Utilizados"},
    {u"CDITEM", S, 5, u"Item"},
    {u"CDSEGMENTO", S, 2, u"Cód. Segmento"},
    {u"DSSEGMENTO", S, 255, u"Segmento"},
};
constexpr FieldRow kCodBenefFiscal[] = {
    {u"SGESTADO", S, 2, u"Estado"},
    {u"CDAJUSTE", S, 15, u"Cód. Benefício Fiscal"},
    {u"DSAJUSTE", S, 400, u"Benefício Fiiscal"},
    {u"DTINIVALID", DT, 0, u"Data de Início"},
    {u"DTFIMVALID", DT, 0, u"Data de Fim"},
    {u"IDTPAJUSTE", S, 1, nullptr, nullptr, true},
    {u"NRSEQCODAJUSTE", D, 0, nullptr, nullptr, true},
};
constexpr FieldRow kCodClassTrib[] = {{u"CDCLASSTRIB", S, 6, u"Código"},
                                      {u"DSCLASSTRIB", S, 255, u"Descrição"}};

constexpr FieldRow kGrupoFiscal[] = {{u"CDGRUPOFISC", S, 3, u"Código"},
                                     {u"DSGRUPOFISC", S, 30, u"Descrição"},
                                     {u"CDREGRAFISC", S, 10, nullptr, nullptr, true}};
constexpr FieldRow kMensagemRegra[] = {{u"CDREGRAFISC", S, 10, nullptr, nullptr, true},
                                       {u"NRMENSREGRAFISC", S, 10, nullptr, nullptr, true},
                                       {u"DSMENSREGRAFISC", S, 150, u"Descrição"}};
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

frame::RecordSet *makeSet(TfrmParamFiscCent &form, const char *name,
                          std::span<const FieldRow> rows = {})
{
    auto *set = new frame::RecordSet(QString::fromLatin1(name), &form);
    frame::declareFields(*set, rows);
    return set;
}

frame::DataSource *makeSource(TfrmParamFiscCent &form, const char *name, frame::RecordSet *set)
{
    auto *source = new frame::DataSource(QString::fromLatin1(name), &form);
    source->setDataSet(set);
    return source;
}

void buildDetailLevels(TfrmParamFiscCent &f)
{
    frame::RecordSet **sets[] = {&f.cdsImpostoPadrao, &f.cdsImpostoNCM, &f.cdsImpostoProduto};
    frame::RecordSet **auxes[] = {&f.cdsAuxImpostoPadrao, &f.cdsAuxImpostoNCM,
                                  &f.cdsAuxProdutoImposto};
    frame::DataSource **sources[] = {&f.dtsImpostoPadrao, &f.dtsImpostoNCM, &f.dtsImpostoProduto};
    for (const taxdetail::LevelDesc &level : taxdetail::levels()) {
        const int i = int(level.level);
        *sets[i] = makeSet(f, level.recordSet);
        *auxes[i] = makeSet(f, level.aux);
        taxdetail::declareFields(**sets[i], level.level);
        taxdetail::declareFields(**auxes[i], level.level);
        *sources[i] = makeSource(f, level.dataSource, *sets[i]);
    }
}

void buildCfopLevels(TfrmParamFiscCent &f)
{
    frame::RecordSet **sets[] = {&f.cdsPadraoCFOP, &f.cdsNCMCFOP, &f.cdsCFOP};
    frame::RecordSet **auxes[] = {&f.cdsAuxCFOPPadrao, &f.cdsAuxNCMCFOP, &f.cdsAuxProdutoCFOP};
    frame::DataSource **sources[] = {&f.dtsPadraoCFOP, &f.dtsNCMCFOP, &f.dtsCFOP};
    for (const cfop::LevelDesc &level : cfop::levels()) {
        const int i = int(level.level);
        *sets[i] = makeSet(f, level.recordSet);
        *auxes[i] = makeSet(f, level.aux);
        cfop::declareFields(**sets[i], level.level);
        cfop::declareFields(**auxes[i], level.level);
        *sources[i] = makeSource(f, level.dataSource, *sets[i]);
    }
}

}  // namespace

void buildRecordSets(TfrmParamFiscCent &f)
{
    f.cdsParametros = makeSet(f, "cdsParametros");
    f.cdsParametros->addField(QStringLiteral("DTATUAL"), DT);
    f.cdsCadastroCFOP = makeSet(f, "cdsCadastroCFOP", kCadastroCFOP);
    f.cdsParamCST = makeSet(f, "cdsParamCST", kParamCST);
    f.cdsPesqParamCST = makeSet(f, "cdsPesqParamCST", kParamCST);
    f.cdsPesqParamCST->fieldByName(u"IDUTNATURECEITA")->setVisible(false);
    f.cdsAliquotaCSTNFe = makeSet(f, "cdsAliquotaCSTNFe", kAliquotaCSTNFe);
    f.cdsClasFisc = makeSet(f, "cdsClasFisc", kClasFisc);
    f.cdsClasFiscLista = makeSet(f, "cdsClasFiscLista", kClasFiscLista);
    f.cdsPesqClassFiscIncompleto = makeSet(f, "cdsPesqClassFiscIncompleto", kClassFiscIncompleto);
    f.cdsEnqLegalIPI = makeSet(f, "cdsEnqLegalIPI", kEnqLegalIPI);
    f.cdsCodEspSubTrib = makeSet(f, "cdsCodEspSubTrib", kCodEspSubTrib);
    f.cdsCodBenefFiscal = makeSet(f, "cdsCodBenefFiscal", kCodBenefFiscal);
    f.cdsCodClassTrib = makeSet(f, "cdsCodClassTrib", kCodClassTrib);

    // Their fields are declared by the areas that fill them (rule editing, taxes).
    f.cdsVdRegra = makeSet(f, "cdsVdRegra");
    f.cdsAgrupImpostos = makeSet(f, "cdsAgrupImpostos");
    f.cdsVdAgrupImpostos = makeSet(f, "cdsVdAgrupImpostos");
    f.cdsVinculoFiscal = makeSet(f, "cdsVinculoFiscal");
    f.cdsConsultaErroRegraFiscal = makeSet(f, "cdsConsultaErroRegraFiscal");
    f.cdsImposto = makeSet(f, "cdsImposto");
    f.cdsVdImposto = makeSet(f, "cdsVdImposto");
    f.cdsItAgrupImpostos = makeSet(f, "cdsItAgrupImpostos");
    f.dtsImposto = makeSource(f, "dtsImposto", f.cdsImposto);

    buildDetailLevels(f);
    buildCfopLevels(f);

    f.cdsGrupoFiscal = makeSet(f, "cdsGrupoFiscal", kGrupoFiscal);
    f.cdsAuxGrupoFiscal = makeSet(f, "cdsAuxGrupoFiscal", kGrupoFiscal);
    f.dtsGrupoFiscal = makeSource(f, "dtsGrupoFiscal", f.cdsGrupoFiscal);
    f.cdsMensagemRegra = makeSet(f, "cdsMensagemRegra", kMensagemRegra);
    f.dtsMensagemRegra = makeSource(f, "dtsMensagemRegra", f.cdsMensagemRegra);
    f.cdsMensagem = makeSet(f, "cdsMensagem", kMensagem);
}

}  // namespace paramfisccent
