/*
 * Loads the shared parameter tables through the server's methods and checks the answers field by
 * field. For CSTs and CFOPs the expected values are computed from the seed CSV files, so a change
 * of the seed data moves both sides together. The date test instead writes to PARAMETROS between
 * two calls and expects the second answer to follow.
 */
#include "MethodsFixture.h"

#include "db/Csv.h"
#include "db/Seed.h"

#include <QDateTime>
#include <QSet>

namespace {

// The shared tables the rule filter loads, on the demo database.
class ParameterMethodsTest : public MethodsTest
{
protected:
    QString seed() const override { return QStringLiteral("demo"); }
};

// The CSTs the public table gives a tax group, read from the seed file itself.
QStringList cstsOf(std::initializer_list<const char *> groups)
{
    const db::CsvTable csv =
        db::CsvTable::load(db::seedFile(QStringLiteral("l10n_br_fiscal.cst.csv")));
    QStringList out;
    for (qsizetype r = 0; r < csv.rowCount(); ++r) {
        for (const char *g : groups) {
            if (csv.value(r, QStringLiteral("tax_group_id:id")) == QLatin1String(g))
                out.append(csv.value(r, QStringLiteral("code")));
        }
    }
    // The test compares lists in order, so this sort also requires getParamCST to answer in
    // ascending CST order. Codes are not deduplicated: one found in two of the groups would be
    // expected twice.
    out.sort();
    return out;
}

TEST_P(ParameterMethodsTest, ParamCstForOneTaxAndForAll)
{
    struct Case
    {
        const char *tax;
        QStringList csts;
    };
    const Case cases[] = {
        {"10", cstsOf({"tax_group_ipi"})},
        {"50", cstsOf({"tax_group_pis"})},
        {"00", cstsOf({"tax_group_icms", "tax_group_icmssn"})},
        {"09", {}},  // a tax without NF-e code has no CST parameters
    };
    qint64 total = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tax);
        const frame::DataPacket p =
            load(QStringLiteral("getParamCST"), {QString::fromLatin1(c.tax)});
        EXPECT_EQ(column(p, "CDSITUTRIB"), c.csts);
        // The tax code repeated once per expected CST. For "09" both lists are empty, so the
        // answer must have no rows.
        EXPECT_EQ(column(p, "CDIMPOSTO"), QStringList(c.csts.size(), QLatin1String(c.tax)));
        total += p.rows.size();
    }
    const frame::DataPacket all = load(QStringLiteral("getParamCST"), {QStringLiteral("T")});
    EXPECT_EQ(all.rows.size(), count(QStringLiteral("PARAMCST")));
    // The cases above ask for four different taxes, so "T" must also bring rows of some other tax;
    // equality would fail.
    EXPECT_GT(all.rows.size(), total);
    for (const char *field : {"DSSITUTRIB", "IDUTICDFISCAL1", "IDUTICDFISCAL2", "IDUTICDFISCAL3",
                              "IDUTIALIQQTCST", "IDUTITIPCREDITO", "IDUTNATURECEITA"}) {
        EXPECT_GE(all.fieldIndex(QString::fromLatin1(field)), 0) << field;
    }
    // PIS CST 03 is the quantity-rated one.
    const frame::DataPacket pis = load(QStringLiteral("getParamCST"), {QStringLiteral("50")});
    const int cst = pis.fieldIndex(u"CDSITUTRIB");
    const int byQty = pis.fieldIndex(u"IDUTIALIQQTCST");
    for (const frame::Row &row : pis.rows) {
        // Two booleans are compared, so the check fails both ways: when 03 is not marked "S", and
        // when another code is.
        EXPECT_EQ(row[byQty].toString() == QStringLiteral("S"),
                  row[cst].toString() == QStringLiteral("03"))
            << row[cst].toString().toStdString();
    }
}

TEST_P(ParameterMethodsTest, StandardCfopsAreTheCodesWithoutTheirDirection)
{
    const frame::DataPacket all = load(QStringLiteral("getCFOPPadrao"), {QStringLiteral("T")});
    const db::CsvTable csv =
        db::CsvTable::load(db::seedFile(QStringLiteral("l10n_br_fiscal.cfop.csv")));
    QSet<QString> expected;
    // Dropping the first digit makes codes that differ only in direction collapse into one: 1102
    // and 5102 both give 102, which the set holds once.
    for (qsizetype r = 0; r < csv.rowCount(); ++r)
        expected.insert(csv.value(r, QStringLiteral("code")).mid(1));
    const QStringList codes = column(all, "CDCFOPPADRAO");
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()), expected);
    // The set comparison hides repeats in the answer; equal sizes rule them out.
    EXPECT_EQ(codes.size(), expected.size());
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    ASSERT_EQ(all.fields.first().name, QStringLiteral("CDCFOPPADRAO"));
    EXPECT_EQ(all.fields.first().size, 10);

    EXPECT_EQ(
        column(load(QStringLiteral("getCFOPPadrao"), {QStringLiteral("102")}), "CDCFOPPADRAO"),
        QStringList{QStringLiteral("102")});
}

TEST_P(ParameterMethodsTest, ServerDateIsTodayUnlessParametersFixIt)
{
    // The date is taken on both sides of the call, so a run that crosses midnight still passes.
    const QDate before = QDate::currentDate();
    frame::DataPacket p = load(QStringLiteral("getParametros"));
    const QDate after = QDate::currentDate();
    ASSERT_EQ(p.fields.size(), 1);
    EXPECT_EQ(p.fields[0].name, QStringLiteral("DTATUAL"));
    EXPECT_EQ(p.fields[0].type, frame::FieldType::DateTime);
    ASSERT_EQ(p.rows.size(), 1);
    const QDateTime today = p.rows[0][0].toDateTime();
    EXPECT_TRUE(today.date() == before || today.date() == after);
    EXPECT_EQ(today.time(), QTime(0, 0));  // a date, not a moment

    sql(QStringLiteral("UPDATE PARAMETROS SET DTATUAL = '2026-03-15T00:00:00.000'"));
    p = load(QStringLiteral("getParametros"));
    ASSERT_EQ(p.rows.size(), 1);
    // The stored text carries no offset and startOfDay() is local midnight, so the value must come
    // back as local time, not shifted from UTC.
    EXPECT_EQ(p.rows[0][0].toDateTime(), QDate(2026, 3, 15).startOfDay());
}

INSTANTIATE_FOR_BACKENDS(ParameterMethodsTest);

}  // namespace
