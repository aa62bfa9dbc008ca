/*
 * Checks the answer of getImpostos, which comes as two packets: first the tax rows of a rule, then
 * the taxes of a group. One test runs a table of filter combinations against existing rows.
 * Another inserts a tax of its own with known flags, links it to a group and a rule, and compares
 * the returned row field by field. The last asks with empty codes and looks at the field
 * declarations alone.
 */
#include "ReadsFixture.h"

namespace {

class TaxListTest : public ReadsTest
{
protected:
    // The order of arguments is rule, tax, group, origin. "T" as tax or origin lifts that filter:
    // for rule 0000000001, "T"/"T" gives five rows, while "T"/"E" leaves just 01/E.
    frame::ValueList taxes(const char *rule, const char *tax, const char *group, const char *origin)
    {
        return array(QStringLiteral("getImpostos"),
                     {QString::fromLatin1(rule), QString::fromLatin1(tax),
                      QString::fromLatin1(group), QString::fromLatin1(origin)});
    }
};

TEST_P(TaxListTest, FiltersByTaxAndOriginAndListsTheGroupsTaxes)
{
    struct Case
    {
        const char *rule, *tax, *group, *origin;
        QStringList ruleTaxes;  // CDIMPOSTO/IDORIGEMPRODIMP
        // The tax filter narrows this list too, but the origin does not: "T" with origin "E" still
        // expects the whole of group1.
        QStringList groupTaxes;
    };
    // QStringList equality is ordered, so the expected lists also fix the sequence of the rows,
    // such as 01/N before 01/E.
    const QStringList group1 = list({"01", "02", "03", "04", "05", "06", "07", "08"});
    const Case cases[] = {
        {"0000000001", "T", "0000000001", "T", list({"01/N", "01/E", "02/N", "03/N", "04/N"}),
         group1},
        {"0000000001", "01", "0000000001", "T", list({"01/N", "01/E"}), list({"01"})},
        {"0000000001", "01", "0000000001", "E", list({"01/E"}), list({"01"})},
        {"0000000001", "T", "0000000001", "E", list({"01/E"}), group1},
        // In the group but not yet in the rule; then outside the group altogether.
        {"0000000001", "05", "0000000001", "N", {}, list({"05"})},
        {"0000000001", "09", "0000000001", "N", {}, {}},
        {"0000000003", "T", "0000000002", "T", list({"03/N", "04/N", "09/N", "10/N"}),
         list({"03", "04", "07", "08", "09", "10"})},
        // A tax row still being typed: no origin yet matches nothing.
        {"0000000001", "01", "0000000001", "", {}, list({"01"})},
        {"0000000099", "T", "0000000001", "T", {}, group1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.rule) + "/" + c.tax + "/" + c.group + "/" + c.origin);
        const frame::ValueList answer = taxes(c.rule, c.tax, c.group, c.origin);
        // Fatal, because both packets are taken by index below.
        ASSERT_EQ(answer.size(), 2);
        EXPECT_EQ(rows(packetAt(answer, 0), {"CDIMPOSTO", "IDORIGEMPRODIMP"}), c.ruleTaxes);
        EXPECT_EQ(column(packetAt(answer, 1), "CDIMPOSTO"), c.groupTaxes);
        // Builds one copy of the group code per expected tax, so a group list that should be empty
        // is compared with an empty list.
        EXPECT_EQ(column(packetAt(answer, 1), "CDGRUPIMPOSTO"),
                  QStringList(c.groupTaxes.size(), QLatin1String(c.group)));
    }
}

// Each usage flag is read from its own column: a tax whose neighbouring flags differ.
TEST_P(TaxListTest, RowCarriesTheTaxsNameAndUsageFlags)
{
    sql(QStringLiteral(
        "INSERT INTO IMPOSTO (CDIMPOSTO, NMIMPOSTO, CDIMPOSTONFE, IDORGARRECAD, IDUTMUNIORIG, "
        "IDUTUFORIG, IDUTUFDEST, IDUTFAIXVLR, IDUTPARCDED, ID1UTREDUBC, IDUTREDUBC, "
        "IDUTVLRQTDEIMPO, IDUTRANGEMB, SUB) VALUES "
        "('98', 'Imposto de teste', '77', 'M', 'D', 'S', 'N', 'S', 'N', 'S', 'N', 'S', 'N', 'S')"));
    // These two flags live in a table of their own, so the row below also proves that their values
    // are joined in by tax code.
    sql(
        QStringLiteral("INSERT INTO DADOSFISCIMPOSTO (CDIMPOSTO, IDUTCFOPREGFISC, IDUTCSTREGFISC) "
                       "VALUES ('98', 'N', 'S')"));
    sql(QStringLiteral(
        "INSERT INTO ITAGRUPIMPOSTOS (CDGRUPIMPOSTO, CDIMPOSTO) VALUES ('0000000001', '98')"));
    sql(QStringLiteral(
        "INSERT INTO IMPOSTOREGRA (CDREGRAFISC, CDIMPOSTO, IDORIGEMPRODIMP, IDIMPOBRIGREGRA) "
        "VALUES ('0000000002', '98', 'E', 'N')"));

    const frame::ValueList answer = taxes("0000000002", "98", "0000000001", "E");
    const frame::DataPacket p = packetAt(answer, 0);
    // Stops here unless exactly one row came back, since the loop reads p.rows[0].
    ASSERT_EQ(p.rows.size(), 1);
    struct Expect
    {
        const char *field;
        int size;
        const char *value;
    };
    // Listed in the packet's field order, because the loop matches by position: a field added or
    // moved in the answer must be added or moved here as well.
    const Expect expected[] = {
        {"CDIMPOSTO", 2, "98"},
        {"IDIMPOBRIGREGRA", 1, "N"},
        {"NMIMPOSTO", 30, "Imposto de teste"},
        {"CDREGRAFISC", 10, "0000000002"},
        {"SUB", 1, "S"},
        {"IDUTMUNIORIG", 1, "D"},
        {"IDUTUFORIG", 1, "S"},
        {"IDUTUFDEST", 1, "N"},
        {"IDUTFAIXVLR", 1, "S"},
        {"IDUTPARCDED", 1, "N"},
        {"ID1UTREDUBC", 1, "S"},
        {"IDUTREDUBC", 1, "N"},
        {"IDUTVLRQTDEIMPO", 1, "S"},
        {"IDUTCFOPREGFISC", 1, "N"},
        {"IDUTCSTREGFISC", 1, "S"},
        {"CDIMPOSTONFE", 2, "77"},
        {"IDUTRANGEMB", 1, "N"},
        {"IDORIGEMPRODIMP", 1, "E"},
        {"IDORGARRECAD", 1, "M"},
    };
    // Equal lengths keep expected[i] within bounds in the loop.
    ASSERT_EQ(p.fields.size(), std::size(expected));
    for (qsizetype i = 0; i < p.fields.size(); ++i) {
        SCOPED_TRACE(expected[i].field);
        EXPECT_EQ(p.fields[i].name, QLatin1String(expected[i].field));
        EXPECT_EQ(p.fields[i].type, frame::FieldType::String);
        EXPECT_EQ(p.fields[i].size, expected[i].size);
        EXPECT_EQ(p.rows[0][i].toString(), QString::fromUtf8(expected[i].value));
    }
}

// The screen with no rules still loads its tax list: empty, with the fields declared.
TEST_P(TaxListTest, EmptyRuleCodeAnswersEmptyPacketsWithTheirFields)
{
    const frame::ValueList answer = taxes("", "T", "", "T");
    ASSERT_EQ(answer.size(), 2);
    const frame::DataPacket ruleTaxes = packetAt(answer, 0);
    const frame::DataPacket groupTaxes = packetAt(answer, 1);
    EXPECT_TRUE(ruleTaxes.rows.isEmpty());
    EXPECT_TRUE(groupTaxes.rows.isEmpty());
    // The same 19 fields that the previous test spells out one by one.
    EXPECT_EQ(ruleTaxes.fields.size(), 19);
    EXPECT_GE(ruleTaxes.fieldIndex(u"IDORGARRECAD"), 0);
    EXPECT_GE(groupTaxes.fieldIndex(u"CDGRUPIMPOSTO"), 0);
}

INSTANTIATE_FOR_BACKENDS(TaxListTest);

}  // namespace
