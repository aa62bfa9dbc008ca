/*
 * Fills the registry tables the demo rules point at, using fixed codes instead of numbers drawn
 * from a sequence. loadDemoRegistries passes one connection through six small loaders, and each
 * hands insertRows a table, a column list and rows whose values follow the order of that list. The
 * loaders share no state but the database. Rows are tied to each other and to the demo rules by
 * their codes alone, so a code changed here has to change in SeedDemoRules.cpp as well.
 */
#include "db/SeedSupport.h"

// The demo's companies, registrations, operation types, fiscal groups, registry messages,
// products and parties. Numbers are invented and obviously so (no real tax numbers).

namespace db::seed {

namespace {

using db::names;

void empresas(sql::Connection &db)
{
    insertRows(db, s("EMPRESA"), names({"CDEMPRESA", "NMEMPRESA", "SGESTADO"}),
               {{s("01"), s("Comercial Demonstração Ltda"), s("SP")},
                {s("02"), s("Indústria Modelo S.A."), s("MG")},
                {s("03"), s("Serviços Exemplo Ltda"), s("PR")}});
    // CDEMPRESA ties each registration to a company above; company 01 has two, so a company alone
    // does not identify one. The numbers keep the length their state uses: 12 digits for SP, 13
    // for MG, 10 for PR.
    insertRows(
        db, s("INSCRESTAD"),
        names({"CDEMPRESA", "CDINSCESTA", "NRINSJURIEST", "NMREPRINSEST", "SGESTADO",
               "IDTPIJURIEST"}),
        {{s("01"), s("SP-MATRIZ"), s("000000000001"), s("Ana Demonstração"), s("SP"), s("J")},
         {s("01"), s("SP-FILIAL"), s("000000000002"), s("Ana Demonstração"), s("SP"), s("J")},
         {s("02"), s("MG-FABRICA"), s("0000000000003"), s("Bruno Modelo"), s("MG"), s("J")},
         {s("03"), s("PR-SEDE"), s("0000000004"), s("Carla Exemplo"), s("PR"), s("J")}});
}

void operacoes(sql::Connection &db)
{
    // A code is unique only together with its direction: 01 is a purchase under E and a sale under
    // S, so a reference needs both values.
    insertRows(db, s("TIPOOPERAC"), names({"IDENTRSAIDOP", "CDTIPOOPER", "NMTIPOOPER"}),
               {{s("E"), s("01"), s("Compra para comercialização")},
                {s("E"), s("02"), s("Compra para industrialização")},
                {s("E"), s("03"), s("Devolução de venda")},
                {s("S"), s("01"), s("Venda de mercadoria")},
                {s("S"), s("02"), s("Venda de produção própria")},
                {s("S"), s("03"), s("Devolução de compra")},
                {s("S"), s("04"), s("Prestação de serviço")}});
}

void gruposEMensagens(sql::Connection &db)
{
    // The demo purchase rule uses groups 001 and 003, so these two codes must stay.
    insertRows(db, s("GRUPOFISCAL"), names({"CDGRUPOFISC", "DSGRUPOFISC"}),
               {{s("001"), s("Revenda")},
                {s("002"), s("Consumidor final")},
                {s("003"), s("Contribuinte do ICMS")},
                {s("004"), s("Exportação")}});
    // Message 004 is the one row with status I, which gives the demo a case that differs from the
    // A rows.
    insertRows(
        db, s("MENSAGEM"), names({"CDMENSAGEM", "DSMENSAGEM", "IDSITUACAOMENS"}),
        {{s("001"), s("Documento emitido por ME ou EPP optante pelo Simples Nacional."), s("A")},
         {s("002"), s("ICMS retido por substituição tributária."), s("A")},
         {s("003"), s("Produto sujeito ao regime monofásico de PIS e COFINS."), s("A")},
         {s("004"), s("Texto antigo, fora de uso."), s("I")}});
}

void produtos(sql::Connection &db)
{
    // CDCLASFISC holds NCM codes. The demo sales rule has records for 22030000, the first
    // product's code, and for product 0000000002 itself, so both must keep their values. The first
    // five products name themselves in CDPRODESTO; the sixth has null there and S instead of A in
    // CDNVPRODUTO.
    insertRows(db, s("PRODUTO"),
               names({"CDPRODUTO", "CDARVPROD", "NMPRODUTO", "CDNVPRODUTO", "SGUNIDADE",
                      "CDPRODESTO", "VRFATOCONV", "CDCLASFISC"}),
               {{s("0000000001"), s("01.001"), s("Cerveja lata 350 ml"), s("A"), s("UN"),
                 s("0000000001"), 1.0, s("22030000")},
                {s("0000000002"), s("01.002"), s("Notebook 14 polegadas"), s("A"), s("UN"),
                 s("0000000002"), 1.0, s("84713012")},
                {s("0000000003"), s("02.001"), s("Camiseta de algodão"), s("A"), s("UN"),
                 s("0000000003"), 1.0, s("61091000")},
                {s("0000000004"), s("02.002"), s("Medicamento genérico"), s("A"), s("CX"),
                 s("0000000004"), 1.0, s("30049099")},
                {s("0000000005"), s("03.001"), s("Gasolina comum"), s("A"), s("LITRO"),
                 s("0000000005"), 1.0, s("27101259")},
                {s("0000000006"), s("09.001"), s("Produto sem estoque"), s("S"), s("UN"),
                 nullText(), 1.0, s("85171231")}});
}

void partes(sql::Connection &db)
{
    // The length of NRINSJURFORN follows the person type: 14 digits for J, 11 for F. The third
    // supplier leaves CDCSTDIG1ENT null, so readers of the column meet a missing value too.
    insertRows(db, s("FORNECEDOR"),
               names({"CDFORNECED", "IDTPIJURFORN", "NRINSJURFORN", "NMRAZSOCFORN", "NMFANTFORN",
                      "CDCSTDIG1ENT", "IDENDEMISFOR", "IDENDCFOPFOR"}),
               {{s("000000001"), s("J"), s("00000000000191"), s("Fornecedora Alfa Ltda"), s("Alfa"),
                 s("0"), s("P"), s("P")},
                {s("000000002"), s("J"), s("00000000000272"), s("Importadora Beta S.A."), s("Beta"),
                 s("1"), s("E"), s("E")},
                {s("000000003"), s("F"), s("00000000191"), s("Pedro Produtor Rural"), s("Pedro"),
                 nullText(), s("P"), s("C")}});
    // Only the first supplier gets a parameter row; the other two show the case without one.
    insertRows(db, s("PARAMFORNE"), names({"CDFORNECED"}), {{s("000000001")}});
    // Customer codes start at 101, apart from the suppliers' 1 to 3, so a code seen in the demo
    // data tells which of the two tables it belongs to.
    insertRows(db, s("CLIENTE"),
               names({"CDCLIENTE", "IDTPIJURCLIE", "NRINSJURCLIE", "NMRAZSOCCLIE", "NMFANTCLIE",
                      "CDCSTDIG1CLI", "IDENDEMISCLI", "IDENDCFOPCLI"}),
               {{s("000000101"), s("J"), s("00000000000353"), s("Mercado Gama Ltda"), s("Gama"),
                 s("0"), s("P"), s("I")},
                {s("000000102"), s("F"), s("00000000272"), s("Maria Consumidora"), s("Maria"),
                 s("0"), s("T"), s("T")}});
}

// The first benefit has no end date and the second ends on 31 December 2027, so both open and
// closed validity periods occur. BENEFFISCAL is among the tables listVersionWatchedTables names.
void beneficios(sql::Connection &db)
{
    // No open table of these codes exists; two rows let the lookup be tried.
    insertRows(db, s("BENEFFISCAL"),
               names({"NRSEQCODAJUSTE", "SGESTADO", "CDAJUSTE", "DSAJUSTE", "DTINIVALID",
                      "DTFIMVALID", "IDTPAJUSTE"}),
               {{1, s("SP"), s("SP000001"), s("Benefício fiscal de demonstração (isenção)"),
                 day(2024, 1, 1), nullDate(), s("1")},
                {2, s("PR"), s("PR000001"), s("Benefício fiscal de demonstração (redução)"),
                 day(2024, 1, 1), day(2027, 12, 31), s("2")}});
}

}  // namespace

void loadDemoRegistries(sql::Connection &db)
{
    empresas(db);
    operacoes(db);
    gruposEMensagens(db);
    produtos(db);
    partes(db);
    beneficios(db);
}

}  // namespace db::seed
