/*
 * Loads the demo data into a database with the schema and checks that the data agrees with itself.
 * One test runs a list of counting queries that must all give zero, another recomputes the
 * priority class of each binding from its filled fields, and the last checks that the demo is
 * varied enough to be useful. The tests read through the fixture's connection and change nothing
 * after the load.
 */
#include "BackendTest.h"

#include "db/Schema.h"
#include "db/Seed.h"

namespace {

class DemoSeedTest : public BackendTest
{
protected:
    // The schema has to exist before the demo rows can be inserted, so the order of the two calls
    // matters.
    void SetUp() override
    {
        BackendTest::SetUp();
        // A skip or fatal failure in the base set-up returns from that function alone, so it has
        // to be tested here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        db::createSchema(db());
        db::seedDemo(db());
    }
};

// Each query counts demo rows that point at something the demo or reference data lacks.
const char *const kOrphans[] = {
    "SELECT COUNT(*) FROM ITAGRUPIMPOSTOS i LEFT JOIN IMPOSTO t ON t.CDIMPOSTO = i.CDIMPOSTO "
    "WHERE t.CDIMPOSTO IS NULL",
    "SELECT COUNT(*) FROM REGRAFISCAL r LEFT JOIN AGRUPIMPOSTOS g "
    "ON g.CDGRUPIMPOSTO = r.CDGRUPIMPOSTO WHERE g.CDGRUPIMPOSTO IS NULL",
    // A rule's taxes belong to its tax group.
    "SELECT COUNT(*) FROM IMPOSTOREGRA i JOIN REGRAFISCAL r ON r.CDREGRAFISC = i.CDREGRAFISC "
    "LEFT JOIN ITAGRUPIMPOSTOS g ON g.CDGRUPIMPOSTO = r.CDGRUPIMPOSTO "
    "AND g.CDIMPOSTO = i.CDIMPOSTO WHERE g.CDIMPOSTO IS NULL",
    "SELECT COUNT(*) FROM PRODUTO p LEFT JOIN CLASFISC n ON n.CDCLASFISC = p.CDCLASFISC "
    "WHERE n.CDCLASFISC IS NULL",
    "SELECT COUNT(*) FROM DADOSFISCNCM d LEFT JOIN CLASFISC n ON n.CDCLASFISC = d.CDCLASFISC "
    "WHERE n.CDCLASFISC IS NULL",
    "SELECT COUNT(*) FROM DADOSFISCPRODUTO d LEFT JOIN PRODUTO p ON p.CDPRODUTO = d.CDPRODUTO "
    "WHERE p.CDPRODUTO IS NULL",
    // Every detail belongs to a tax of its rule with the same origin.
    "SELECT COUNT(*) FROM (SELECT CDREGRAFISC, CDIMPOSTO, IDORIGEMPRODIMP FROM DADOSFISCPADRAO "
    "UNION ALL SELECT CDREGRAFISC, CDIMPOSTO, IDORIGEMPRODIMP FROM DADOSFISCNCM "
    "UNION ALL SELECT CDREGRAFISC, CDIMPOSTO, IDORIGEMPRODIMP FROM DADOSFISCPRODUTO) d "
    "LEFT JOIN IMPOSTOREGRA i ON i.CDREGRAFISC = d.CDREGRAFISC AND i.CDIMPOSTO = d.CDIMPOSTO "
    "AND i.IDORIGEMPRODIMP = d.IDORIGEMPRODIMP WHERE i.CDIMPOSTO IS NULL",
    // A detail CST is a CST of its tax's electronic-invoice code.
    "SELECT COUNT(*) FROM DADOSFISCPADRAO d JOIN IMPOSTO t ON t.CDIMPOSTO = d.CDIMPOSTO "
    "LEFT JOIN PARAMCST c ON c.CDIMPOSTO = t.CDIMPOSTONFE AND c.CDSITUTRIB = d.CDSITUTRIB "
    "WHERE d.CDSITUTRIB IS NOT NULL AND c.CDSITUTRIB IS NULL",
    "SELECT COUNT(*) FROM CFOPREGRAPADRAO c LEFT JOIN CFOPPADRAO p "
    "ON p.CDCFOPPADRAO = c.CDFISCOPER WHERE p.CDCFOPPADRAO IS NULL",
    "SELECT COUNT(*) FROM VINCFISCREGRA v LEFT JOIN EMPRESA e ON e.CDEMPRESA = v.CDEMPRESA "
    "WHERE e.CDEMPRESA IS NULL",
    "SELECT COUNT(*) FROM VINCFISCREGRA v LEFT JOIN TIPOOPERAC o "
    "ON o.IDENTRSAIDOP = v.IDENTRSAIDOP AND o.CDTIPOOPER = v.CDTIPOOPER "
    "WHERE v.CDTIPOOPER IS NOT NULL AND o.CDTIPOOPER IS NULL",
    "SELECT COUNT(*) FROM VINCFISCREGRA v LEFT JOIN GRUPOFISCAL g "
    "ON g.CDGRUPOFISC = v.CDGRUPOFISC WHERE v.CDGRUPOFISC IS NOT NULL AND g.CDGRUPOFISC IS NULL",
    "SELECT COUNT(*) FROM GRUPOFISCREGRA x JOIN REGRAFISCAL r ON r.CDREGRAFISC = x.CDREGRAFISC "
    "WHERE r.IDUTGRUPOFISCAL <> 'S'",
    "SELECT COUNT(*) FROM INSCRESTAD i LEFT JOIN EMPRESA e ON e.CDEMPRESA = i.CDEMPRESA "
    "WHERE e.CDEMPRESA IS NULL",
};

TEST_P(DemoSeedTest, DemoRowsReferToExistingRows)
{
    // The queries keep the rows whose LEFT JOIN found no partner, or that break a stated
    // condition, so any count above zero is an inconsistency. The trace prints the query that
    // failed, and the loop goes on to the others.
    for (const char *sql : kOrphans) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(value(QString::fromLatin1(sql)).toInt(), 0);
    }
}

// The priority class follows from which of operation type, registration and fiscal group
// a binding fills (1 all three ... 8 none).
TEST_P(DemoSeedTest, BindingClassesMatchTheFieldsTheyFill)
{
    sql::Rows q = db().run(QStringLiteral(
        "SELECT CDTIPOOPER, CDINSCESTA, CDGRUPOFISC, NRORDPRIORIDADE FROM VINCFISCREGRA"));
    int rows = 0;
    while (q.next()) {
        // A field counts as filled when its text is not empty.
        const bool op = !q.text(0).isEmpty();
        const bool reg = !q.text(1).isEmpty();
        const bool grp = !q.text(2).isEmpty();
        // The weights 4, 2 and 1 for a missing group, operation and registration give each
        // combination its own class. With all three filled the result is 1; with the operation
        // alone it is 1 + 4 + 0 + 1 = 6; with none it is 1 + 4 + 2 + 1 = 8.
        const int expected = 1 + (grp ? 0 : 4) + (op ? 0 : 2) + (reg ? 0 : 1);
        EXPECT_EQ(q.integer(3), expected);
        ++rows;
    }
    // Without any binding the loop would check nothing and the test would still pass.
    EXPECT_GT(rows, 0);
}

TEST_P(DemoSeedTest, DemoCoversBothStatesDirectionsAndTheTaxCodes)
{
    // Active and inactive rules must both be present, and below them operations of both
    // directions, 'E' and 'S'.
    EXPECT_GT(value(QStringLiteral("SELECT COUNT(*) FROM REGRAFISCAL WHERE IDATIVREGRAFISC = 'S'"))
                  .toInt(),
              0);
    EXPECT_GT(value(QStringLiteral("SELECT COUNT(*) FROM REGRAFISCAL WHERE IDATIVREGRAFISC = 'N'"))
                  .toInt(),
              0);
    EXPECT_GT(
        value(QStringLiteral("SELECT COUNT(*) FROM TIPOOPERAC WHERE IDENTRSAIDOP = 'E'")).toInt(),
        0);
    EXPECT_GT(
        value(QStringLiteral("SELECT COUNT(*) FROM TIPOOPERAC WHERE IDENTRSAIDOP = 'S'")).toInt(),
        0);
    for (const char *nfe : {"00", "10", "50", "60", "05", "80", "11", "12"}) {
        SCOPED_TRACE(nfe);
        const QString code = QString::fromLatin1(nfe);
        // Exactly one tax may carry each electronic-invoice code, as a second one would make a
        // lookup by code ambiguous.
        EXPECT_EQ(
            value(
                QStringLiteral("SELECT COUNT(*) FROM IMPOSTO WHERE CDIMPOSTONFE = '%1'").arg(code))
                .toInt(),
            1);
        // The CST list is keyed by the same code, and one entry is enough here.
        EXPECT_GT(
            value(QStringLiteral("SELECT COUNT(*) FROM PARAMCST WHERE CDIMPOSTO = '%1'").arg(code))
                .toInt(),
            0);
    }
    // The published CST for COFINS 7.6% out is 01, in 50.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ALIQCSTNFE WHERE CDIMPOSTO = '60' "
                                   "AND VRALIQUOTA = 7.6 AND CDSITUTRIBNFE IN ('01', '50')"))
                  .toInt(),
              2);
}

INSTANTIATE_FOR_BACKENDS(DemoSeedTest);

}  // namespace
