/*
 * Checks four reads that each take one argument and answer a list: GetAgrupImpostos,
 * getVinculoFisRegra, getMensagemRegra and getGrupoFiscRegra. The first test is a table of calls
 * against the seeded rows, including arguments that match nothing; the second inserts rows in
 * reverse to check the order. Both compare chosen columns as text, so the expectations depend on
 * the demo data.
 */
#include "ReadsFixture.h"

namespace {

class RuleListsTest : public ReadsTest
{};

TEST_P(RuleListsTest, ListsAroundARule)
{
    // This stays an aggregate on purpose of lifetime: the array behind fields then lives as long
    // as cases. With a constructor taking the list, fields would dangle once the case was built.
    struct Case
    {
        const char *method;
        const char *argument;
        std::initializer_list<const char *> fields;
        QStringList expected;
    };
    // An unknown code, an empty rule and a rule without entries all expect an answer with no rows,
    // written as {}. The accented texts pass through list, which reads them as UTF-8; the
    // arguments are plain ASCII, so Latin-1 is enough for them.
    const Case cases[] = {
        {"GetAgrupImpostos",
         "T",
         {"CDGRUPIMPOSTO"},
         list({"0000000001", "0000000002", "0000000003"})},
        {"GetAgrupImpostos",
         "0000000002",
         {"CDGRUPIMPOSTO", "NMGRUPIMPOSTO"},
         list({"0000000002/Serviços"})},
        {"GetAgrupImpostos", "0000000099", {"CDGRUPIMPOSTO"}, {}},
        {"getVinculoFisRegra",
         "0000000001",
         {"CDREGRAFISC", "CDEMPRESA", "NMEMPRESA", "IDENTRSAIDOP", "CDTIPOOPER", "NMTIPOOPER"},
         list({"0000000001/01/Comercial Demonstração Ltda/S/01/Venda de mercadoria",
               "0000000001/03/Serviços Exemplo Ltda/S/01/Venda de mercadoria"})},
        {"getVinculoFisRegra",
         "0000000002",
         {"CDEMPRESA", "IDENTRSAIDOP", "CDTIPOOPER", "NMTIPOOPER", "CDGRUPOFISC", "DSGRUPOFISC",
          "NRORDPRIORIDADE"},
         list({"02/E/01/Compra para comercialização/001/Revenda/2",
               "02/E/02/Compra para industrialização/003/Contribuinte do ICMS/2"})},
        {"getVinculoFisRegra", "0000000004", {"NRVINCFISCREGRA"}, {}},
        {"getMensagemRegra",
         "0000000001",
         {"CDREGRAFISC", "DSMENSREGRAFISC"},
         list({"0000000001/Operação sujeita ao regulamento do ICMS do Estado de São Paulo."})},
        {"getMensagemRegra", "", {"NRMENSREGRAFISC"}, {}},
        {"getGrupoFiscRegra",
         "0000000002",
         {"CDREGRAFISC", "CDGRUPOFISC", "DSGRUPOFISC"},
         list({"0000000002/001/Revenda", "0000000002/003/Contribuinte do ICMS"})},
        {"getGrupoFiscRegra", "0000000001", {"CDGRUPOFISC"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.method) + "/" + c.argument);
        const frame::DataPacket p =
            load(QString::fromLatin1(c.method), {QString::fromLatin1(c.argument)});
        EXPECT_EQ(rows(p, c.fields), c.expected);
    }
}

// Bindings and messages come in the order of their server-given numbers.
TEST_P(RuleListsTest, NumberedListsKeepTheirNumbersOrder)
{
    // Number 902 goes in before 901, so insertion order would give "segunda" first. The numbers
    // are padded to ten digits, which makes text order and numeric order agree.
    sql(
        QStringLiteral("INSERT INTO MENSREGRAFISC (CDREGRAFISC, NRMENSREGRAFISC, DSMENSREGRAFISC) "
                       "VALUES ('0000000004', '0000000902', 'segunda'), "
                       "('0000000004', '0000000901', 'primeira')"));
    // The same reversal for the bindings. Rule 0000000004 has none in the demo data, as the test
    // above expects, so these two are the whole answer.
    sql(
        QStringLiteral("INSERT INTO VINCFISCREGRA (CDREGRAFISC, NRVINCFISCREGRA, CDEMPRESA) "
                       "VALUES ('0000000004', '0000000902', '02'), "
                       "('0000000004', '0000000901', '01')"));
    EXPECT_EQ(column(load(QStringLiteral("getMensagemRegra"), {QStringLiteral("0000000004")}),
                     "DSMENSREGRAFISC"),
              list({"primeira", "segunda"}));
    EXPECT_EQ(column(load(QStringLiteral("getVinculoFisRegra"), {QStringLiteral("0000000004")}),
                     "CDEMPRESA"),
              list({"01", "02"}));
}

INSTANTIATE_FOR_BACKENDS(RuleListsTest);

}  // namespace
