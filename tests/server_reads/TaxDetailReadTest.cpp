/*
 * Checks how tax details are read, both through getImpostoGeral, which answers the levels and the
 * code tables in one array, and through getImpostoPadrao, getImpostoNCM and getImpostoProduto,
 * which answer one level each. The tests cover the shape of the combined answer, its failures, the
 * names joined to codes, and the filters and order of the levels. Tests that need more than the
 * demo data write it straight into the tables before they call the server.
 */
#include "ReadsFixture.h"

#include <QVariantMap>

namespace {

const QString kSales = QStringLiteral("0000000001");
const QString kServices = QStringLiteral("0000000003");

class TaxDetailReadTest : public ReadsTest
{
protected:
    // Returns the reply unopened so a test can check ok itself. The scope is fixed at "T" and no
    // fifth argument is sent, so a successful answer has eight elements.
    frame::rpc::Reply general(const QString &rule, const char *tax, const char *origin = "N")
    {
        return call(
            QStringLiteral("getImpostoGeral"),
            {rule, QString::fromLatin1(tax), QStringLiteral("T"), QString::fromLatin1(origin)});
    }

    // A detail record written straight into a level's table.
    void addDetail(const char *table, QVariantMap values)
    {
        // Supplies "N" when the caller names no origin and keeps a given one. The map is a copy,
        // so the caller's values stay as they were.
        values.insert(QStringLiteral("IDORIGEMPRODIMP"),
                      values.value(QStringLiteral("IDORIGEMPRODIMP"), QStringLiteral("N")));
        // Must follow the insert above, or the origin would have no mark: four values from the
        // caller make five marks here.
        QStringList marks(values.size(), QStringLiteral("?"));
        // QVariantMap gives keys() and values() in the same sorted order, which is what pairs each
        // column with its value, whatever order the caller wrote them in.
        sqlWithValues(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(QLatin1String(table), values.keys().join(u','), marks.join(u',')),
                      values.values());
    }

    // A missing field or row gives an empty string instead of an access out of range, so a
    // comparison with a real text fails cleanly. An empty cell looks the same.
    static QString cell(const frame::DataPacket &p, qsizetype row, const char *field)
    {
        const int i = p.fieldIndex(QString::fromLatin1(field));
        return i >= 0 && row < p.rows.size() ? p.rows[row].at(i).toString() : QString();
    }
};

TEST_P(TaxDetailReadTest, GeneralAnswersTheThreeLevelsAndTheCodeTables)
{
    const frame::rpc::Reply reply = general(kSales, "01");
    ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
    const frame::ValueList answer = reply.result.toArray();
    // One status, three levels and four code tables. The size is asserted because the indexing
    // below needs it.
    ASSERT_EQ(answer.size(), 8);
    EXPECT_EQ(answer[0].toString(), QStringLiteral("S"));
    EXPECT_EQ(column(packetAt(answer, 1), "VRALIQUOTA"), list({"18", "12"}));
    EXPECT_EQ(column(packetAt(answer, 2), "CDCLASFISC"), list({"22030000"}));
    EXPECT_EQ(column(packetAt(answer, 3), "CDPRODUTO"), list({"0000000002"}));

    // Ties a position in the answer to the database table it must mirror, with the field names in
    // their expected order.
    struct Table
    {
        qsizetype element;
        const char *table;
        QStringList fields;
    };
    const Table tables[] = {
        {4, "ENQLEGALIPI", list({"CDENQLEGALIPI", "DSGRUPOCST", "DSENQLEGALIPI"})},
        {5, "CEST",
         list({"CDCEST", "DSCEST", "CDNCMSHUTIL", "CDITEM", "CDSEGMENTO", "DSSEGMENTO"})},
        {6, "BENEFFISCAL",
         list({"SGESTADO", "CDAJUSTE", "DSAJUSTE", "DTINIVALID", "DTFIMVALID", "IDTPAJUSTE",
               "NRSEQCODAJUSTE"})},
        {7, "CLASSTRIB", list({"CDCLASSTRIB", "DSCLASSTRIB"})},
    };
    for (const Table &t : tables) {
        SCOPED_TRACE(t.table);
        const frame::DataPacket p = packetAt(answer, t.element);
        QStringList names;
        for (const frame::FieldDef &f : p.fields)
            names.append(f.name);
        EXPECT_EQ(names, t.fields);
        // Without this, an empty table would match an empty packet in the count below.
        EXPECT_GT(p.rows.size(), 0);
        EXPECT_EQ(p.rows.size(), count(QLatin1String(t.table)));
    }
    // The benefit codes carry their dates and sequence typed.
    const frame::DataPacket benefits = packetAt(answer, 6);
    // Positions follow the BENEFFISCAL list above: 3 is DTINIVALID and 6 is NRSEQCODAJUSTE.
    EXPECT_EQ(benefits.fields[3].type, frame::FieldType::DateTime);
    EXPECT_EQ(benefits.fields[6].type, frame::FieldType::Double);
    ASSERT_FALSE(benefits.rows.isEmpty());
    EXPECT_EQ(benefits.rows[0][3].toDateTime(), QDate(2024, 1, 1).startOfDay());
    EXPECT_EQ(benefits.rows[0][6].toDouble(), 2.0);  // PR sorts before SP
}

// Failures travel as ["N", text]; a tax row still being inserted has no codes yet and gets
// empty levels, so its insert goes on.
TEST_P(TaxDetailReadTest, GeneralFailsInsideTheResult)
{
    struct Case
    {
        QString rule;
        const char *tax;
        QString failure;  // empty: "S" with empty levels
    };
    // Rule 0000000099 and tax 77 are unknown and fail with a text. Tax 05 is accepted but has no
    // details for this rule, so it succeeds with empty levels, as does the empty rule with the
    // empty tax.
    const Case cases[] = {
        {QStringLiteral("0000000099"), "01", QStringLiteral("Regra fiscal não cadastrada.")},
        {kSales, "77", QStringLiteral("Imposto não cadastrado.")},
        {QString(), "", QString()},
        {kSales, "05", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule.toStdString() + "/" + c.tax);
        // The empty origin replaces the default "N", so these outcomes are checked with no origin
        // given.
        const frame::rpc::Reply reply = general(c.rule, c.tax, "");
        // The call itself succeeds even where a failure is expected; the status in the first
        // element tells them apart.
        ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
        const frame::ValueList answer = reply.result.toArray();
        if (!c.failure.isEmpty()) {
            ASSERT_EQ(answer.size(), 2);
            EXPECT_EQ(answer[0].toString(), QStringLiteral("N"));
            EXPECT_EQ(answer[1].toString(), c.failure);
            // A failure has two elements and no levels, so the checks below would not apply.
            continue;
        }
        ASSERT_EQ(answer.size(), 8);
        EXPECT_EQ(answer[0].toString(), QStringLiteral("S"));
        for (qsizetype level = 1; level <= 3; ++level) {
            EXPECT_TRUE(packetAt(answer, level).rows.isEmpty()) << level;
            // A level without rows must still describe its fields.
            EXPECT_FALSE(packetAt(answer, level).fields.isEmpty()) << level;
        }
    }
}

TEST_P(TaxDetailReadTest, LevelsJoinTheNamesShownBesideTheirCodes)
{
    // The CST is named by the tax's NF-e code, by its own code only when it has none.
    sql(QStringLiteral(
        "INSERT INTO PARAMCST (CDIMPOSTO, CDSITUTRIB, DSSITUTRIB) VALUES "
        "('01', '00', 'pelo código do imposto'), ('09', '01', 'Serviço tributado')"));
    // Gives the record a CST that matches the '09' row just inserted, and a destination whose
    // names the read must look up. The town is the lowest SP code, and the next query fetches the
    // name of that same town.
    sql(QStringLiteral("UPDATE DADOSFISCPADRAO SET CDSITUTRIB = '01', IDTIPODESTFISC = 'E', "
                       "CDPAISDEST = '1058', SGESTADEST = 'SP', CDMUNIDEST = ? "
                       "WHERE CDREGRAFISC = ? AND CDIMPOSTO = '09'"),
        {text(QStringLiteral("SELECT MIN(CDMUNICIPIO) FROM MUNICIPIO WHERE SGESTADO = 'SP'")),
         kServices});
    const QString spTown = text(
        QStringLiteral("SELECT NMMUNICIPIO FROM MUNICIPIO WHERE SGESTADO = 'SP' AND CDMUNICIPIO = "
                       "(SELECT MIN(CDMUNICIPIO) FROM MUNICIPIO WHERE SGESTADO = 'SP')"));

    const frame::DataPacket iss = load(QStringLiteral("getImpostoPadrao"),
                                       {kServices, QStringLiteral("09"), QStringLiteral("N")});
    ASSERT_EQ(iss.rows.size(), 1);
    EXPECT_EQ(rows(iss, {"NMPAISORIG", "NMMUNIORIG", "NMPAISDEST", "NMMUNIDEST", "DSSITUTRIB"}),
              QStringList{QStringLiteral("Brasil/Curitiba/Brasil/") + spTown +
                          QStringLiteral("/Serviço tributado")});

    const frame::DataPacket icms = load(QStringLiteral("getImpostoPadrao"),
                                        {kSales, QStringLiteral("01"), QStringLiteral("N")});
    ASSERT_FALSE(icms.rows.isEmpty());
    // The text must come from the row stored under CDIMPOSTO '00'. The row inserted above for '01'
    // with the same CST is there to be passed over: if the tax's own code won, this would read
    // "pelo código do imposto".
    EXPECT_EQ(cell(icms, 0, "DSSITUTRIB"),
              text(QStringLiteral("SELECT DSSITUTRIB FROM PARAMCST WHERE CDIMPOSTO = '00' AND "
                                  "CDSITUTRIB = '00'")));

    // Names longer than the field are cut to its size.
    addDetail("DADOSFISCNCM", {{QStringLiteral("CDREGRAFISC"), kSales},
                               {QStringLiteral("CDIMPOSTO"), QStringLiteral("01")},
                               {QStringLiteral("NRSEQDADOSFISC"), QStringLiteral("9000000001")},
                               {QStringLiteral("CDCLASFISC"), QStringLiteral("84713012")}});
    const frame::DataPacket ncm =
        load(QStringLiteral("getImpostoNCM"),
             {kSales, QStringLiteral("01"), QStringLiteral("T"), QStringLiteral("N")});
    // The list is in parentheses because the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces. The description is read in full and cut to 50
    // here, as the server is expected to do.
    EXPECT_EQ(rows(ncm, {"CDCLASFISC", "DSCLASFISC"}),
              (QStringList{QStringLiteral("22030000/Cervejas de malte."),
                           QStringLiteral("84713012/") +
                               text(QStringLiteral("SELECT DSCLASFISC FROM CLASFISC WHERE "
                                                   "CDCLASFISC = '84713012'"))
                                   .left(50)}));

    const frame::DataPacket product =
        load(QStringLiteral("getImpostoProduto"),
             {kSales, QStringLiteral("01"), QStringLiteral("T"), QStringLiteral("N")});
    EXPECT_EQ(rows(product, {"CDPRODUTO", "CDARVPROD", "NMPRODUTO"}),
              list({"0000000002/01.002/Notebook 14 polegadas"}));
}

TEST_P(TaxDetailReadTest, LevelsFilterByOriginAndScopeInTheirOrder)
{
    // A later record of an earlier product comes first: products go by their code.
    addDetail("DADOSFISCPRODUTO", {{QStringLiteral("CDREGRAFISC"), kSales},
                                   {QStringLiteral("CDIMPOSTO"), QStringLiteral("01")},
                                   {QStringLiteral("NRSEQDADOSFISC"), QStringLiteral("9000000002")},
                                   {QStringLiteral("CDPRODUTO"), QStringLiteral("0000000001")}});
    // The same for NCM codes: 02011000 has the high sequence 9000000003 yet must come before the
    // seeded 22030000.
    addDetail("DADOSFISCNCM", {{QStringLiteral("CDREGRAFISC"), kSales},
                               {QStringLiteral("CDIMPOSTO"), QStringLiteral("01")},
                               {QStringLiteral("NRSEQDADOSFISC"), QStringLiteral("9000000003")},
                               {QStringLiteral("CDCLASFISC"), QStringLiteral("02011000")}});
    struct Case
    {
        const char *method, *scope, *origin;
        const char *field;
        QStringList expected;
    };
    // For the default level, origin "N" gives two records and "E" one, and "T" gives all three.
    // "T" as a scope likewise lifts that filter, while the origin still applies: NCM with "T" and
    // "E" is empty.
    const Case cases[] = {
        {"getImpostoPadrao", nullptr, "N", "VRALIQUOTA", list({"18", "12"})},
        {"getImpostoPadrao", nullptr, "E", "VRALIQUOTA", list({"4"})},
        {"getImpostoPadrao", nullptr, "T", "IDORIGEMPRODIMP", list({"N", "N", "E"})},
        {"getImpostoNCM", "T", "N", "CDCLASFISC", list({"02011000", "22030000"})},
        {"getImpostoNCM", "22030000", "N", "CDCLASFISC", list({"22030000"})},
        {"getImpostoNCM", "T", "E", "CDCLASFISC", {}},
        {"getImpostoProduto", "T", "N", "CDARVPROD", list({"01.001", "01.002"})},
        {"getImpostoProduto", "0000000002", "N", "CDARVPROD", list({"01.002"})},
    };
    for (const Case &c : cases) {
        // A null scope is replaced by an empty text, since adding a null pointer to a std::string
        // is undefined.
        SCOPED_TRACE(std::string(c.method) + "/" + (c.scope ? c.scope : "") + "/" + c.origin);
        frame::ValueList params{kSales, QStringLiteral("01")};
        // The scope sits between the tax and the origin, so getImpostoPadrao gets three arguments
        // and the other two methods four.
        if (c.scope)
            params.append(frame::Value(QString::fromLatin1(c.scope)));
        params.append(frame::Value(QString::fromLatin1(c.origin)));
        EXPECT_EQ(column(load(QString::fromLatin1(c.method), params), c.field), c.expected);
    }
}

INSTANTIATE_FOR_BACKENDS(TaxDetailReadTest);

}  // namespace
