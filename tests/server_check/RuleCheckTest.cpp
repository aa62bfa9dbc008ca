/*
 * Drives getConsultaErroRegra through a table of small departures from a consistent rule and
 * compares the full list of problems it reports. The position of a case in the table picks its
 * rule codes and company, so the cases can share one database without meeting each other's
 * bindings. The SQL helpers return text that still holds :rule, :other and :company; run() binds
 * them for the case at hand. A separate test covers a rule code that does not exist.
 */
#include "CheckFixture.h"

namespace {

struct Case
{
    const char *what;
    QStringList changes;  // made to the consistent rule of the case
    // Compared element by element, so the order counts and a surplus row fails the case just like
    // a missing one. Empty means that nothing may be reported.
    std::vector<std::string> expected;
};

// A change to the default record of ICMS ("01") or PIS ("03").
QString setDefault(const char *tax, const char *assignments)
{
    // The assignments are pasted in as SQL, so one call can set several columns, and text values
    // must bring their own quotes.
    return u"UPDATE DADOSFISCPADRAO SET %1 WHERE CDREGRAFISC = :rule AND CDIMPOSTO = '%2'"_s.arg(
        QLatin1String(assignments), QLatin1String(tax));
}

// Removes the one binding consistentRule() made. The problem concerns no tax, so its row is the
// code and seven empty cells: "0|||||||".
const QString kNoBinding = u"DELETE FROM VINCFISCREGRA WHERE CDREGRAFISC = :rule"_s;
// The last 'N' makes COFINS optional, so a case that adds it is not also reported for a mandatory
// tax without details.
const QString kAddCofins = u"INSERT INTO IMPOSTOREGRA VALUES (:rule, '04', 'N', 'N')"_s;
// Harmless to the case's rule until otherBinding() gives it a binding for the same company.
const QString kOtherActiveRule =
    u"INSERT INTO REGRAFISCAL (CDREGRAFISC, NMREGRAFISC, CDGRUPIMPOSTO, DTVALREGRAFISC, "
    "IDUTGRUPOFISCAL, IDATIVREGRAFISC) VALUES "
    "(:other, 'Outra', '0000000001', '2025-01-01T00:00:00.000', 'N', 'S')"_s;

// With direction "S" and no end date this repeats the company, direction and operation type that
// consistentRule() bound, which gives problem 9. Direction "E", or an end on 2025-12-31 against a
// rule that starts on 2026-01-01, avoids the clash. validTo is pasted in as SQL, so a date must
// come with its quotes while NULL must not.
QString otherBinding(const char *direction, const char *validTo = "NULL")
{
    return u"INSERT INTO VINCFISCREGRA (CDREGRAFISC, NRVINCFISCREGRA, CDEMPRESA, IDENTRSAIDOP, "
           "CDTIPOOPER, DTVALVINCFISC) VALUES (:other, '0000000001', :company, '%1', '01', %2)"_s
               .arg(QLatin1String(direction), QLatin1String(validTo));
}

// Sequence 3 follows the two default records of consistentRule(). The fixture permits 7.6 for CST
// 01 and 0.5 for CST 03, so a case that passes the matching rate is left with just the
// per-quantity question.
QString cofinsDefault(const char *cst, const char *rate)
{
    return u"INSERT INTO DADOSFISCPADRAO (CDREGRAFISC, CDIMPOSTO, NRSEQDADOSFISC, "
           "IDORIGEMPRODIMP, CDSITUTRIB, CDFISCAL, VRALIQUOTA) VALUES "
           "(:rule, '04', '0000000003', 'N', '%1', '1', %2)"_s.arg(QLatin1String(cst),
                                                                   QLatin1String(rate));
}

// The record carries a range from 1 to 12, which is what the two packaging cases turn on: the
// fixture gives tax '01' IDUTRANGEMB 'N' and tax '05' 'S', so the same range is problem 15 for the
// first and accepted for the second.
QString ncmRecord(const char *tax, const char *cst)
{
    return u"INSERT INTO DADOSFISCNCM (CDREGRAFISC, CDIMPOSTO, NRSEQDADOSFISC, IDORIGEMPRODIMP, "
           "CDCLASFISC, CDSITUTRIB, CDFISCAL, VRALIQUOTA, VRRANGINI, VRRANGFIM, SGUNIDEMB) "
           "VALUES (:rule, '%1', '0000000005', 'N', '22030000', '%2', '1', 25, 1, 12, 'CX')"_s.arg(
               QLatin1String(tax), QLatin1String(cst));
}

// Rows read "code|tax|NF-e tax|CST|fiscal code|rate|CFOP|level".
std::vector<Case> cases()
{
    // A change must keep the rest of the record valid, or a second problem joins the expected one.
    // Moving PIS to CST 04, for instance, also needs fiscal code 2 and rate 0, the values the
    // fixture admits for it. As an example of a row, PIS with CST 01 permits 1.65, so a rate of 2
    // gives "8|03|50|01|1|2||S"; the CFOP cell is empty because that record has none. The last
    // cell is S for a default record, N for a product record and X for the NCM one.
    return {
        {"consistent", {}, {}},
        {"no binding", {kNoBinding}, {"0|||||||"}},
        {"mandatory tax without details",
         {u"DELETE FROM DADOSFISCPADRAO WHERE CDREGRAFISC = :rule AND CDIMPOSTO = '03'"_s},
         {"1|03|50|||||"}},
        {"optional tax without details",
         {u"DELETE FROM DADOSFISCPADRAO WHERE CDREGRAFISC = :rule AND CDIMPOSTO = '03'"_s,
          u"UPDATE IMPOSTOREGRA SET IDIMPOBRIGREGRA = 'N' WHERE CDREGRAFISC = :rule "
          "AND CDIMPOSTO = '03'"_s},
         {}},
        // The mandatory PIS row is the foreign one; the national one holds the record.
        {"details of the other origin do not count",
         {u"UPDATE IMPOSTOREGRA SET IDORIGEMPRODIMP = 'E' WHERE CDREGRAFISC = :rule "
          "AND CDIMPOSTO = '03'"_s,
          u"INSERT INTO IMPOSTOREGRA VALUES (:rule, '03', 'N', 'N')"_s},
         {"1|03|50|||||"}},
        {"CFOP required but none at any level",
         {u"DELETE FROM CFOPREGRAPADRAO WHERE CDREGRAFISC = :rule"_s},
         {"2|01|00|||||"}},
        {"a product CFOP is enough",
         {u"DELETE FROM CFOPREGRAPADRAO WHERE CDREGRAFISC = :rule"_s,
          u"INSERT INTO CFOPREGRAPRODUTO (CDREGRAFISC, CDPRODUTO, CDFISCOPER, IDCFOPINTEREST) "
          "VALUES (:rule, '0000000001', '5102', 'T')"_s},
         {}},
        {"CST required but missing",
         {setDefault("01", "CDSITUTRIB = NULL")},
         {"3|01|00||1|18|5102|S"}},
        {"CST without parameters",
         {setDefault("01", "CDSITUTRIB = '77'")},
         {"4|01|00|77|1|18|5102|S"}},
        {"CST without parameters, product level",
         {u"INSERT INTO DADOSFISCPRODUTO (CDREGRAFISC, CDIMPOSTO, NRSEQDADOSFISC, "
          "IDORIGEMPRODIMP, CDPRODUTO, CDSITUTRIB, CDFISCAL, VRALIQUOTA) VALUES "
          "(:rule, '01', '0000000006', 'N', '0000000001', '77', '1', 7)"_s},
         {"4|01|00|77|1|7||N"}},
        {"fiscal code the CST does not admit",
         {setDefault("01", "CDFISCAL = '2'")},
         {"5|01|00|00|2|18|5102|S"}},
        {"no fiscal code", {setDefault("01", "CDFISCAL = NULL")}, {"5|01|00|00||18|5102|S"}},
        {"per-quantity tax with a per-quantity CST",
         {kAddCofins, cofinsDefault("03", "0.5")},
         {"6|04|60|03|1|0.5||S"}},
        {"per-quantity tax with another CST", {kAddCofins, cofinsDefault("01", "7.6")}, {}},
        {"credit type and base nature missing",
         {setDefault("03", "CDSITUTRIB = '50'")},
         {"7|03|50|50|1|1.65||S"}},
        {"base nature missing",
         {setDefault("03", "CDSITUTRIB = '50', CDTPCRPICOSTNFE = '101'")},
         {"7|03|50|50|1|1.65||S"}},
        {"credit type and base nature given",
         {setDefault("03", "CDSITUTRIB = '50', CDTPCRPICOSTNFE = '101', CDNATUBCPCSTNFE = '01'")},
         {}},
        {"rate not permitted", {setDefault("03", "VRALIQUOTA = 2")}, {"8|03|50|01|1|2||S"}},
        {"no rate", {setDefault("03", "VRALIQUOTA = NULL")}, {"8|03|50|01|1|||S"}},
        // Without credit the rate itself is not compared, but the CST needs a permitted rate.
        {"CST without permitted rates, no credit",
         {setDefault("03", "CDSITUTRIB = '06', CDFISCAL = '2', VRALIQUOTA = 0")},
         {"8|03|50|06|2|0||S"}},
        {"CST whose rate is not held against the table",
         {setDefault("03", "CDSITUTRIB = '49', CDFISCAL = '3', VRALIQUOTA = 5")},
         {}},
        {"revenue nature missing",
         {setDefault("03", "CDSITUTRIB = '04', CDFISCAL = '2', VRALIQUOTA = 0")},
         {"10|03|50|04|2|0||S"}},
        {"revenue nature given",
         {setDefault("03", "CDSITUTRIB = '04', CDFISCAL = '2', VRALIQUOTA = 0, CDNATUREC = '101'")},
         {}},
        {"binding held by another active rule",
         {kOtherActiveRule, otherBinding("S")},
         {"9|||||||"}},
        {"the other rule's binding ended before this rule starts",
         {kOtherActiveRule, otherBinding("S", "'2025-12-31T00:00:00.000'")},
         {}},
        {"the other rule binds the other direction", {kOtherActiveRule, otherBinding("E")}, {}},
        {"the other rule is inactive",
         {kOtherActiveRule,
          u"UPDATE REGRAFISCAL SET IDATIVREGRAFISC = 'N' WHERE CDREGRAFISC = :other"_s,
          otherBinding("S")},
         {}},
        {"fiscal groups without using them",
         {u"INSERT INTO GRUPOFISCREGRA VALUES (:rule, '001')"_s},
         {"11|||||||"}},
        {"using fiscal groups without any",
         {u"UPDATE REGRAFISCAL SET IDUTGRUPOFISCAL = 'S' WHERE CDREGRAFISC = :rule"_s},
         {"12|||||||"}},
        {"no tax has details",
         {u"DELETE FROM DADOSFISCPADRAO WHERE CDREGRAFISC = :rule"_s,
          u"UPDATE IMPOSTOREGRA SET IDIMPOBRIGREGRA = 'N' WHERE CDREGRAFISC = :rule"_s},
         {"13|||||||"}},
        {"no tax",
         {u"DELETE FROM DADOSFISCPADRAO WHERE CDREGRAFISC = :rule"_s,
          u"DELETE FROM IMPOSTOREGRA WHERE CDREGRAFISC = :rule"_s},
         {"14|||||||"}},
        {"packaging range for a tax without ranges",
         {ncmRecord("01", "00")},
         {"15|01|00|00|1|25||X"}},
        {"packaging range for a tax with ranges",
         {u"INSERT INTO IMPOSTOREGRA VALUES (:rule, '05', 'N', 'N')"_s, ncmRecord("05", "10")},
         {}},
        {"several problems, by code",
         {setDefault("03", "VRALIQUOTA = 2"), setDefault("01", "CDSITUTRIB = '77'"), kNoBinding},
         {"0|||||||", "4|01|00|77|1|18|5102|S", "8|03|50|01|1|2||S"}},
    };
}

TEST_P(RuleCheckTest, EachInconsistencyIsReportedWithWhatItConcerns)
{
    const std::vector<Case> table = cases();
    // Codes and companies are padded to two digits, so the table has room for 100 cases, 0 to 99;
    // beyond that they would grow a digit longer.
    for (int n = 0; n < int(table.size()); ++n) {
        const Case &c = table[n];
        SCOPED_TRACE(c.what);
        consistentRule(n);
        for (const QString &change : c.changes)
            run(change, n);
        EXPECT_EQ(problems(ruleCode(n)), c.expected);
    }
}

// An unknown rule must fail rather than return an empty list, which would read as a consistent
// rule. The code lies outside the 00000001NN and 00000002NN patterns that the fixture builds.
TEST_P(RuleCheckTest, UnknownRuleIsAnError)
{
    const frame::rpc::Reply reply =
        call(u"getConsultaErroRegra"_s, {frame::Value(u"0000009999"_s)});
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.message, u"Regra fiscal não cadastrada."_s);
}

INSTANTIATE_FOR_BACKENDS(RuleCheckTest);

}  // namespace
