/*
 * Checks the CFOP reads getPadraoCFOP, getNCMCFOP and getCFOP against the demo database: the rows
 * given for a rule and scope, the texts joined to them, their order and the field layout. A test
 * first inserts what the demo data lacks, then calls the method through the server and compares
 * the packet as lists of text. Long reference texts are queried from the same database, so the
 * expectations follow the seed. The tests are parameterised and run through the instantiation at
 * the end.
 */
#include "ReadsFixture.h"

namespace {

const QString kSales = QStringLiteral("0000000001");
const QString kPurchases = QStringLiteral("0000000002");

class CfopReadTest : public ReadsTest
{
protected:
    // A null scopeColumn gives the three-column insert and leaves scope unread; with "CDPRODUTO"
    // the statement ends in ", CDPRODUTO" and gets a fourth mark. Table and column names are
    // pasted into the SQL, while the values are bound.
    void addCfop(const char *table, const QString &rule, const char *scopeColumn, const char *scope,
                 const char *cfop, const char *interstate)
    {
        const QString columns =
            scopeColumn ? QStringLiteral(", ") + QLatin1String(scopeColumn) : QString();
        sql::Params binds{rule, QString::fromLatin1(cfop), QString::fromLatin1(interstate)};
        // The scope goes last because its column is the last one in the insert; the marks are
        // filled by position.
        if (scopeColumn)
            binds.append(QString::fromLatin1(scope));
        sql(QStringLiteral("INSERT INTO %1 (CDREGRAFISC, CDFISCOPER, IDCFOPINTEREST%2) "
                           "VALUES (?, ?, ?%3)")
                .arg(QLatin1String(table), columns,
                     scopeColumn ? QStringLiteral(", ?") : QString()),
            binds);
    }

    // The cut at 250 is the size the layout test below expects for DSCFOPPADRAO, so a longer
    // stored text still compares equal.
    QString standardText(const char *cfop)
    {
        return text(QStringLiteral("SELECT DSCFOPPADRAO FROM CFOPPADRAO WHERE CDCFOPPADRAO = ?"),
                    {QString::fromLatin1(cfop)})
            .left(250);
    }
};

TEST_P(CfopReadTest, LevelsJoinTheirDescriptionsAndFilterByScope)
{
    const QString model =
        text(QStringLiteral("SELECT DSMODDOCFISC FROM MODDOCFISC WHERE CDMODDOCFISC = '55'"))
            .left(40);
    // With an empty text the expected row would end in "55/" and a read that joined nothing would
    // pass.
    ASSERT_FALSE(model.isEmpty());
    struct Case
    {
        const char *method;
        QString rule;
        // Null for a method that takes the rule alone; "T" asks for all scopes, and another value
        // must match the row's code.
        const char *scope;
        std::initializer_list<const char *> fields;
        QStringList expected;
    };
    const Case cases[] = {
        {"getPadraoCFOP",
         kSales,
         nullptr,
         {"CDREGRAFISC", "CDFISCOPER", "IDCFOPINTEREST", "DSCFOPPADRAO"},
         {kSales + QStringLiteral("/102/T/") + standardText("102")}},
        {"getNCMCFOP",
         kSales,
         "T",
         {"CDCLASFISC", "DSCLASFISC", "CDFISCOPER", "DSCFOPPADRAO"},
         {QStringLiteral("22030000/Cervejas de malte./405/") + standardText("405")}},
        {"getNCMCFOP", kSales, "22030000", {"CDCLASFISC"}, list({"22030000"})},
        {"getNCMCFOP", kSales, "84713012", {"CDCLASFISC"}, {}},
        {"getCFOP",
         kSales,
         "T",
         {"CDARVPROD", "NMPRODUTO", "CDPRODUTO", "IDCFOPINTEREST", "CDMODDOCFISC", "DSMODDOCFISC"},
         {QStringLiteral("01.002/Notebook 14 polegadas/0000000002/E/55/") + model}},
        {"getCFOP", kPurchases, "T", {"CDPRODUTO"}, {}},
        {"getPadraoCFOP", QString(), nullptr, {"CDFISCOPER"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.method) + "/" + c.rule.toStdString());
        frame::ValueList params{c.rule};
        if (c.scope)
            params.append(frame::Value(QString::fromLatin1(c.scope)));
        const frame::DataPacket p = load(QString::fromLatin1(c.method), params);
        EXPECT_EQ(rows(p, c.fields), c.expected);
        // Holds for the cases without rows too, since it looks at the field definitions and not at
        // a value.
        EXPECT_GE(p.fieldIndex(u"CDMENSAGEM"), 0);
    }
}

TEST_P(CfopReadTest, LevelsKeepTheirOrder)
{
    addCfop("CFOPREGRAPADRAO", kPurchases, nullptr, nullptr, "403", "E");
    addCfop("CFOPREGRAPADRAO", kPurchases, nullptr, nullptr, "401", "I");
    // Both new rows have a lower code than the seeded one (product 0000000001 before 0000000002,
    // NCM 02011000 before 22030000), so an answer in insertion order would fail.
    addCfop("CFOPREGRAPRODUTO", kSales, "CDPRODUTO", "0000000001", "405", "I");
    addCfop("CFOPREGRANCM", kSales, "CDCLASFISC", "02011000", "102", "E");
    EXPECT_EQ(
        rows(load(QStringLiteral("getPadraoCFOP"), {kPurchases}), {"IDCFOPINTEREST", "CDFISCOPER"}),
        list({"E/403", "I/401", "T/102"}));
    EXPECT_EQ(column(load(QStringLiteral("getCFOP"), {kSales, QStringLiteral("T")}), "CDARVPROD"),
              list({"01.001", "01.002"}));
    EXPECT_EQ(
        column(load(QStringLiteral("getNCMCFOP"), {kSales, QStringLiteral("T")}), "CDCLASFISC"),
        list({"02011000", "22030000"}));
}

TEST_P(CfopReadTest, ProductLevelHasTheRecordLayout)
{
    const frame::DataPacket p = load(QStringLiteral("getCFOP"), {kSales, QStringLiteral("T")});
    const QList<frame::FieldDef> expected{
        {QStringLiteral("CDREGRAFISC"), frame::FieldType::String, 10},
        {QStringLiteral("CDARVPROD"), frame::FieldType::String, 20},
        {QStringLiteral("NMPRODUTO"), frame::FieldType::String, 50},
        {QStringLiteral("CDPRODUTO"), frame::FieldType::String, 10},
        {QStringLiteral("CDFISCOPER"), frame::FieldType::String, 10},
        {QStringLiteral("DSCFOPPADRAO"), frame::FieldType::String, 250},
        {QStringLiteral("IDCFOPINTEREST"), frame::FieldType::String, 1},
        {QStringLiteral("IDDIFEALIQ"), frame::FieldType::String, 1},
        {QStringLiteral("IDDIFALIQCUSPR"), frame::FieldType::String, 1},
        {QStringLiteral("CDMODDOCFISC"), frame::FieldType::String, 2},
        {QStringLiteral("DSMODDOCFISC"), frame::FieldType::String, 40},
        {QStringLiteral("CDMENSAGEM"), frame::FieldType::String, 1}};
    // The lists compare position by position, so a field that is moved fails just like one that is
    // renamed or resized.
    EXPECT_EQ(p.fields, expected);
}

INSTANTIATE_FOR_BACKENDS(CfopReadTest);

}  // namespace
