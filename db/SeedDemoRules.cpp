#include "db/SeedDemoWriter.h"

// Five demo rules: an active sales rule with details at the three levels, CFOPs, messages
// and bindings; an inactive purchase rule that uses fiscal groups and may be activated; an
// active service rule bound by company only; an inactive rule for the 2026 IBS/CBS test
// rates, not bound yet; an inactive draft with several inconsistencies.

namespace db::seed {

namespace {

const char *const kDefault = "DADOSFISCPADRAO";

void salesRule(DemoRules &d)
{
    d.rule("0000000001", "Venda de mercadorias - SP", "0000000001", day(2026, 1, 1), "N", "S",
           "Regra padrão das vendas de mercadorias.");
    d.tax("01", "N", "S");
    d.tax("01", "E", "S");
    d.tax("02", "N", "N");
    d.tax("03", "N", "S");
    d.tax("04", "N", "S");
    const QVariantMap inState{{s("IDTIPOORIGFISC"), s("E")}, {s("CDPAISORIG"), s("1058")},
                              {s("SGESTAORIG"), s("SP")},    {s("IDTIPODESTFISC"), s("E")},
                              {s("CDPAISDEST"), s("1058")},  {s("SGESTADEST"), s("SP")},
                              {s("IDCSTINTEREST"), s("E")},  {s("IDCSTINTERNA"), s("N")}};
    QVariantMap icms = inState;
    icms.insert({{s("CDSITUTRIB"), s("00")},
                 {s("CDFISCAL"), s("1")},
                 {s("VRALIQUOTA"), 18.0},
                 {s("CDFISCOPER"), s("102")}});
    d.detail(kDefault, "01", "N", icms);
    // Interstate records name both states: the screen derives the interstate flag from them
    // and would take a record without them for every place, in the way of the one above.
    QVariantMap toRio = inState;
    toRio.insert({{s("SGESTADEST"), s("RJ")},
                  {s("IDCSTINTEREST"), s("I")},
                  {s("CDSITUTRIB"), s("00")},
                  {s("CDFISCAL"), s("1")},
                  {s("CDFISCOPER"), s("102")}});
    QVariantMap national = toRio;
    national.insert(s("VRALIQUOTA"), 12.0);
    d.detail(kDefault, "01", "N", national);
    QVariantMap imported = toRio;
    imported.insert(s("VRALIQUOTA"), 4.0);
    d.detail(kDefault, "01", "E", imported);
    d.detail(kDefault, "02", "N",
             {{s("CDSITUTRIB"), s("50")},
              {s("CDFISCAL"), s("1")},
              {s("VRALIQUOTA"), 0.0},
              {s("CDENQLEGALIPI"), s("999")}});
    d.detail(kDefault, "03", "N",
             {{s("CDSITUTRIB"), s("01")}, {s("CDFISCAL"), s("1")}, {s("VRALIQUOTA"), 1.65}});
    d.detail(kDefault, "04", "N",
             {{s("CDSITUTRIB"), s("01")}, {s("CDFISCAL"), s("1")}, {s("VRALIQUOTA"), 7.6}});
    QVariantMap beer = inState;
    // Beer is sold with the ICMS withheld by the supplier: CST 60 and the CFOP of such sales.
    beer.insert({{s("CDCLASFISC"), s("22030000")},
                 {s("CDSITUTRIB"), s("60")},
                 {s("CDFISCAL"), s("3")},
                 {s("VRALIQUOTA"), 25.0},
                 {s("CDFISCOPER"), s("405")},
                 {s("CDMENSAGEM"), s("S")}});
    const QString beerIcms = d.detail("DADOSFISCNCM", "01", "N", beer);
    d.detail("DADOSFISCNCM", "02", "N",
             {{s("CDCLASFISC"), s("22030000")},
              {s("CDSITUTRIB"), s("50")},
              {s("CDFISCAL"), s("1")},
              {s("VRALIQUOTA"), 3.9},
              {s("CDENQLEGALIPI"), s("999")}});
    d.detail("DADOSFISCPRODUTO", "01", "N",
             {{s("CDPRODUTO"), s("0000000002")},
              {s("CDSITUTRIB"), s("20")},
              {s("CDFISCAL"), s("1")},
              {s("VRALIQUOTA"), 18.0},
              {s("VRPERREDBC"), 33.33},
              {s("CDFISCOPER"), s("102")}});
    d.detailMessage("01", beerIcms, "22030000", "ICMS retido por substituição tributária.");
    d.cfop("CFOPREGRAPADRAO", "102", "T");
    d.cfop("CFOPREGRANCM", "405", "T", {{s("CDCLASFISC"), s("22030000")}});
    d.cfop("CFOPREGRAPRODUTO", "102", "E",
           {{s("CDPRODUTO"), s("0000000002")}, {s("CDMODDOCFISC"), s("55")}});
    d.message("Operação sujeita ao regulamento do ICMS do Estado de São Paulo.");
    const QString first = d.binding("01", "S", "01", "", "", 6);
    d.binding("03", "S", "01", "", "", 6);
    d.bindingMessage(first, "Venda realizada pela matriz.");
}

void purchaseRule(DemoRules &d)
{
    d.rule("0000000002", "Compras de contribuintes", "0000000001", day(2026, 1, 1), "S", "N",
           "Entradas de revenda e industrialização.");
    d.tax("01", "N", "S");
    d.tax("03", "N", "S");
    d.tax("04", "N", "S");
    d.group("001");
    d.group("003");
    d.detail(kDefault, "01", "N",
             {{s("CDSITUTRIB"), s("00")},
              {s("CDFISCAL"), s("1")},
              {s("VRALIQUOTA"), 18.0},
              {s("CDFISCOPER"), s("102")}});
    for (const auto &[tax, rate] : {std::pair{"03", 1.65}, std::pair{"04", 7.6}}) {
        d.detail(kDefault, tax, "N",
                 {{s("CDSITUTRIB"), s("50")},
                  {s("CDFISCAL"), s("1")},
                  {s("VRALIQUOTA"), rate},
                  {s("CDTPCRPICOSTNFE"), s("101")},
                  {s("CDNATUBCPCSTNFE"), s("01")}});
    }
    d.cfop("CFOPREGRAPADRAO", "102", "T");
    d.binding("02", "E", "01", "", "001", 2);
    d.binding("02", "E", "02", "", "003", 2);
}

void serviceRule(DemoRules &d)
{
    d.rule("0000000003", "Prestação de serviços", "0000000002", day(2025, 7, 1), "N", "S",
           "Serviços prestados a partir do Paraná.");
    d.tax("09", "N", "S");
    d.tax("10", "N", "N");
    d.tax("03", "N", "S");
    d.tax("04", "N", "S");
    d.detail(kDefault, "09", "N",
             {{s("CDFISCAL"), s("1")},
              {s("VRALIQUOTA"), 5.0},
              {s("IDTIPOORIGFISC"), s("E")},
              {s("CDPAISORIG"), s("1058")},
              {s("SGESTAORIG"), s("PR")},
              {s("CDMUNIORIG"), s("7535")}});  // Curitiba
    d.detail(kDefault, "10", "N",
             {{s("CDFISCAL"), s("1")},
              {s("VRALIQUOTA"), 1.5},
              {s("VRINIFAIXA"), 0.0},
              {s("VRFIMFAIXA"), 999999999.0},
              {s("VRPARDEDUZ"), 0.0}});
    d.detail(kDefault, "03", "N",
             {{s("CDSITUTRIB"), s("01")}, {s("CDFISCAL"), s("1")}, {s("VRALIQUOTA"), 0.65}});
    d.detail(kDefault, "04", "N",
             {{s("CDSITUTRIB"), s("01")}, {s("CDFISCAL"), s("1")}, {s("VRALIQUOTA"), 3.0}});
    d.message("Retenções conforme a legislação do município do tomador.");
    d.binding("03", "", "", "", "", 8);
}

void reformRule(DemoRules &d)
{
    d.rule("0000000004", "Reforma tributária 2026 (teste)", "0000000003", day(2026, 1, 1), "N", "N",
           "Alíquotas de teste do IBS e da CBS.");
    d.tax("07", "N", "S");
    d.tax("08", "N", "S");
    d.detail(kDefault, "07", "N",
             {{s("CDSITUTRIB"), s("000")},
              {s("CDFISCAL"), s("1")},
              {s("VRALIQUOTA"), 0.1},
              {s("CDCLASSTRIB"), s("000001")}});
    d.detail(kDefault, "08", "N",
             {{s("CDSITUTRIB"), s("000")},
              {s("CDFISCAL"), s("1")},
              {s("VRALIQUOTA"), 0.9},
              {s("CDCLASSTRIB"), s("000001")}});
}

// Left half done on purpose, so that the rule check has something to show: no binding, a
// mandatory IPI without records, no CFOP records although ICMS demands a CFOP. Each record
// it has is one the screen accepts as it stands.
void draftRule(DemoRules &d)
{
    d.rule("0000000005", "Venda interestadual (rascunho)", "0000000001", day(2026, 3, 1), "N", "N",
           "Em elaboração: ainda não pode ser ativada.");
    d.tax("01", "N", "S");
    d.tax("02", "N", "S");
    d.tax("03", "N", "S");
    d.detail(kDefault, "01", "N",
             {{s("CDSITUTRIB"), s("00")},
              {s("CDFISCAL"), s("1")},
              {s("VRALIQUOTA"), 12.0},
              {s("CDFISCOPER"), s("102")}});
    d.detail(kDefault, "03", "N",
             {{s("CDSITUTRIB"), s("50")},
              {s("CDFISCAL"), s("1")},
              {s("VRALIQUOTA"), 1.65},
              {s("CDTPCRPICOSTNFE"), s("101")},
              {s("CDNATUBCPCSTNFE"), s("01")}});
}

}  // namespace

void loadDemoRules(sql::Connection &db)
{
    DemoRules d(db);
    salesRule(d);
    purchaseRule(d);
    serviceRule(d);
    reformRule(d);
    draftRule(d);
    d.raiseKeys(5);
}

}  // namespace db::seed
