/*
 * Runs the lookup queries against each backend and checks that they find the same rows and keep
 * the same fields. LookupCase rows give a query, its parameters and the codes expected in order;
 * the tests create the query by name, bind, open and compare. One further test needs no database
 * and only checks how queries are found by name. A backend that is not available skips its tests,
 * or fails them when all backends are required.
 */
#include "LookupDatabase.h"

#include "frame/core/Query.h"
#include "frame/core/SharedDatabase.h"
#include "taxdetail/LookupQueries.h"

#include <QList>
#include <QObject>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;
using lookuptest::LookupBackend;
using lookuptest::LookupDatabase;
using taxdetail::LookupQueryRow;

namespace {

// Compares the name exactly, unlike createLookupQuery, which ignores case. A misspelt name in a
// case throws here instead of passing as an empty result. The result refers to a row of the lookup
// table itself, not to a copy.
const LookupQueryRow &rowOf(QStringView name)
{
    for (const LookupQueryRow &row : taxdetail::lookupQueries()) {
        if (name == QStringView(row.name))
            return row;
    }
    throw std::invalid_argument("no such lookup query");
}

// The first two visible fields of a query: its code and the name shown beside it.
std::pair<QString, QString> codeAndName(const LookupQueryRow &row)
{
    // Hidden fields are passed over, so the position in the declaration does not matter. A query
    // needs at least two visible fields, or at(1) is out of range.
    QStringList visible;
    for (const frame::FieldRow &field : row.fields) {
        if (!field.hidden)
            visible.append(QString::fromUtf16(field.name));
    }
    return {visible.at(0), visible.at(1)};
}

using Params = QList<std::pair<QString, QVariant>>;  // a null QVariant binds SQL NULL

// One opening of a query. An empty code list means that no row may be found, which is not an
// error.
struct LookupCase
{
    const char16_t *query;
    // An empty string and a null are different values here: for qryUnidEmb null lists every unit
    // and the empty string finds none.
    Params params;
    QStringList codes;  // the rows' codes, in order
    // The name expected in the first row; left empty, it is not checked.
    QString firstName{};
};

// Has to stand before the table, since objects in one source file are initialised in order and the
// cases copy it.
const QVariant null;

// Every parameter not named in a case stays null. Switches (P_T...) are "T" for all, or the
// empty string the validators pass.
const LookupCase cases[] = {
    {u"qryPais", {{u"P_CDPAIS"_s, u"1058"_s}, {u"P_TCDPAIS"_s, u""_s}}, {u"1058"_s}, u"Brasil"_s},
    {u"qryPais",
     {{u"P_CDPAIS"_s, u"0132"_s}, {u"P_TCDPAIS"_s, u""_s}},
     {u"0132"_s},
     u"Afeganistão"_s},
    {u"qryPais", {{u"P_CDPAIS"_s, u"9999"_s}, {u"P_TCDPAIS"_s, u""_s}}, {}},
    {u"qryPais",
     {{u"P_CDPAIS"_s, u""_s}, {u"P_TCDPAIS"_s, u"T"_s}},
     {u"0132"_s, u"1058"_s, u"1_5%"_s, u"2496"_s, u"O'B"_s}},
    {u"qryPais", {{u"P_CDPAIS"_s, u""_s}, {u"P_TCDPAIS"_s, u"t"_s}}, {}},
    {u"qryPais", {{u"P_TCDPAIS"_s, u""_s}}, {}},
    {u"qryPais",
     {{u"P_CDPAIS"_s, u"O'B"_s}, {u"P_TCDPAIS"_s, u""_s}},
     {u"O'B"_s},
     u"País com aspas"_s},
    {u"qryPais", {{u"P_CDPAIS"_s, u"1_5%"_s}, {u"P_TCDPAIS"_s, u""_s}}, {u"1_5%"_s}},
    {u"qryPais", {{u"P_CDPAIS"_s, u"10_8"_s}, {u"P_TCDPAIS"_s, u""_s}}, {}},
    {u"qryPais", {{u"P_CDPAIS"_s, u"%"_s}, {u"P_TCDPAIS"_s, u""_s}}, {}},
    {u"qryPais", {{u"P_CDPAIS"_s, u"1%"_s}, {u"P_TCDPAIS"_s, u""_s}}, {}},
    {u"qryPais", {{u"P_CDPAIS"_s, u"' OR ''='"_s}, {u"P_TCDPAIS"_s, u""_s}}, {}},
    // Longer than the column or the switch's 'T': still plain text, never a failure.
    {u"qryPais", {{u"P_CDPAIS"_s, u"10588"_s}, {u"P_TCDPAIS"_s, u""_s}}, {}},
    {u"qryPais", {{u"P_CDPAIS"_s, u"1058"_s}, {u"P_TCDPAIS"_s, u"T' OR 'T'='T"_s}}, {u"1058"_s}},
    {u"qryPais", {{u"P_CDPAIS"_s, u"1058"_s}, {u"P_TCDPAIS"_s, u"TT"_s}}, {u"1058"_s}},

    {u"qryEstado",
     {{u"P_CDPAIS"_s, u"1058"_s}, {u"P_SGESTADO"_s, u"SP"_s}, {u"P_TSGESTADO"_s, u""_s}},
     {u"SP"_s},
     u"São Paulo"_s},
    {u"qryEstado",
     {{u"P_CDPAIS"_s, u"1058"_s}, {u"P_SGESTADO"_s, u"NY"_s}, {u"P_TSGESTADO"_s, u""_s}},
     {}},
    {u"qryEstado",
     {{u"P_CDPAIS"_s, u"1058"_s}, {u"P_SGESTADO"_s, u""_s}, {u"P_TSGESTADO"_s, u"T"_s}},
     {u"RJ"_s, u"SP"_s}},
    // The country is demanded: an empty one finds nothing, even with the switch on.
    {u"qryEstado",
     {{u"P_CDPAIS"_s, u""_s}, {u"P_SGESTADO"_s, u"SP"_s}, {u"P_TSGESTADO"_s, u""_s}},
     {}},
    {u"qryEstado",
     {{u"P_CDPAIS"_s, u""_s}, {u"P_SGESTADO"_s, u""_s}, {u"P_TSGESTADO"_s, u"T"_s}},
     {}},
    {u"qryEstado",
     {{u"P_CDPAIS"_s, u"1058"_s}, {u"P_SGESTADO"_s, u"S_"_s}, {u"P_TSGESTADO"_s, u""_s}},
     {}},
    {u"qryEstado",
     {{u"P_CDPAIS"_s, u"1058"_s}, {u"P_SGESTADO"_s, u"SPX"_s}, {u"P_TSGESTADO"_s, u""_s}},
     {}},

    {u"qryMunicipio",
     {{u"P_CDPAIS"_s, u"1058"_s},
      {u"P_SGESTADO"_s, u"SP"_s},
      {u"P_CDMUNICIPIO"_s, u"7107"_s},
      {u"P_TCDMUNICIPIO"_s, u""_s}},
     {u"7107"_s},
     u"São Paulo"_s},
    {u"qryMunicipio",
     {{u"P_CDPAIS"_s, u"2496"_s},
      {u"P_SGESTADO"_s, u"NY"_s},
      {u"P_CDMUNICIPIO"_s, u"7107"_s},
      {u"P_TCDMUNICIPIO"_s, u""_s}},
     {u"7107"_s},
     u"Nova York"_s},
    {u"qryMunicipio",
     {{u"P_CDPAIS"_s, u"1058"_s},
      {u"P_SGESTADO"_s, u"RJ"_s},
      {u"P_CDMUNICIPIO"_s, u"7107"_s},
      {u"P_TCDMUNICIPIO"_s, u""_s}},
     {}},
    {u"qryMunicipio",
     {{u"P_CDPAIS"_s, u"1058"_s},
      {u"P_SGESTADO"_s, u"SP"_s},
      {u"P_CDMUNICIPIO"_s, u""_s},
      {u"P_TCDMUNICIPIO"_s, u"T"_s}},
     {u"6291"_s, u"7107"_s},
     u"Campinas"_s},

    {u"qryProduto",
     {{u"P_CDARVPROD"_s, u"1.01.002"_s}, {u"P_TCDARVPROD"_s, u""_s}},
     {u"1.01.002"_s},
     u"Porca de aço"_s},
    {u"qryProduto",
     {{u"P_CDARVPROD"_s, u"1.01"_s}, {u"P_TCDARVPROD"_s, u""_s}},
     {u"1.01"_s},
     u"Fixadores"_s},
    {u"qryProduto", {{u"P_CDARVPROD"_s, u"1.01.00_"_s}, {u"P_TCDARVPROD"_s, u""_s}}, {}},
    {u"qryProduto",
     {{u"P_CDARVPROD"_s, u""_s}, {u"P_TCDARVPROD"_s, u"T"_s}},
     {u"1.01"_s, u"1.01.001"_s, u"1.01.002"_s}},

    // A null unit selects every unit; the empty string is a unit that does not exist.
    {u"qryUnidEmb", {{u"P_UNIDADE"_s, null}}, {u"CX%"_s, u"KG"_s, u"UN"_s}, u"Caixa"_s},
    {u"qryUnidEmb", {{u"P_UNIDADE"_s, u"UN"_s}}, {u"UN"_s}, u"Unidade"_s},
    {u"qryUnidEmb", {{u"P_UNIDADE"_s, u"XX"_s}}, {}},
    {u"qryUnidEmb", {{u"P_UNIDADE"_s, u""_s}}, {}},
    {u"qryUnidEmb", {{u"P_UNIDADE"_s, u"CX%"_s}}, {u"CX%"_s}},
    {u"qryUnidEmb", {{u"P_UNIDADE"_s, u"%"_s}}, {}},
    {u"qryUnidEmb", {{u"P_UNIDADE"_s, u"K_"_s}}, {}},

    {u"qryPesqImposto", {{u"P_CDIMPOSTO"_s, null}}, {u"01"_s, u"02"_s, u"08"_s}, u"ICMS"_s},
    {u"qryPesqImposto", {{u"P_CDIMPOSTO"_s, u"02"_s}}, {u"02"_s}, u"IPI"_s},
    {u"qryPesqImposto", {{u"P_CDIMPOSTO"_s, u"99"_s}}, {}},
    {u"qryPesqImposto", {{u"P_CDIMPOSTO"_s, u"0%"_s}}, {}},
    {u"qryPesqImposto", {{u"P_CDIMPOSTO"_s, u""_s}}, {}},
    {u"qryPesqImposto", {{u"P_CDIMPOSTO"_s, u"0' OR '1'='1"_s}}, {}},

    {u"qryModDocFisc",
     {{u"P_CDMODDOCFISC"_s, u"55"_s}, {u"P_TCDMODDOCFISC"_s, u""_s}},
     {u"55"_s},
     u"Nota Fiscal Eletrônica"_s},
    {u"qryModDocFisc", {{u"P_CDMODDOCFISC"_s, u"5_"_s}, {u"P_TCDMODDOCFISC"_s, u""_s}}, {}},
    {u"qryModDocFisc",
     {{u"P_CDMODDOCFISC"_s, u""_s}, {u"P_TCDMODDOCFISC"_s, u"T"_s}},
     {u"01"_s, u"55"_s}},

    {u"qryGrupoFiscal",
     {{u"P_CDGRUPOFISC"_s, u"002"_s}, {u"P_TCDGRUPOFISC"_s, u""_s}},
     {u"002"_s},
     u"Comércio atacadista"_s},
    {u"qryGrupoFiscal", {{u"P_CDGRUPOFISC"_s, u"2"_s}, {u"P_TCDGRUPOFISC"_s, u""_s}}, {}},
    {u"qryGrupoFiscal", {{u"P_CDGRUPOFISC"_s, u"0020"_s}, {u"P_TCDGRUPOFISC"_s, u"TX"_s}}, {}},
    {u"qryGrupoFiscal",
     {{u"P_CDGRUPOFISC"_s, u""_s}, {u"P_TCDGRUPOFISC"_s, u"T"_s}},
     {u"001"_s, u"002"_s},
     u"Indústria"_s},

    // Only the active messages.
    {u"qryMensagem", {}, {u"001"_s, u"010"_s}},
};

class LookupQueriesTest : public testing::TestWithParam<LookupBackend>
{
protected:
    // The macro leaves SetUp by a skip or a failure when there is no database, and the test body
    // then does not run.
    void SetUp() override { LOOKUP_OPEN_DATABASE(m_database, GetParam()); }

    // The column's values joined by "|", readable in a failure.
    static std::string column(frame::Query &query, const QString &name)
    {
        // Moves the cursor through the rows and leaves it past the last one, so a caller that
        // wants a row afterwards has to go back to it.
        QStringList values;
        frame::RecordSet &rows = query.recordSet();
        for (rows.first(); !rows.eof(); rows.next())
            values.append(rows.fieldByName(name)->asString());
        return values.join(u'|').toStdString();
    }

    // Parent of the queries. The tests still hold them in a unique_ptr, which is fine in Qt
    // because a deleted child leaves its parent's list, and so they are gone before the database
    // closes.
    QObject m_owner;
    std::unique_ptr<LookupDatabase> m_database;
};

TEST_P(LookupQueriesTest, ProductIsTheBackends)
{
    // In the order of LookupBackend, whose value is the index: Firebird is 2 and reports the
    // InterBase product.
    const frame::DbProduct expected[] = {frame::DbProduct::SQLite, frame::DbProduct::PostgreSQL,
                                         frame::DbProduct::InterBase};
    EXPECT_EQ(frame::dtmDBGeral().product(), expected[int(GetParam())]);
}

TEST_P(LookupQueriesTest, FindsCodesAsPlainText)
{
    // Many cases show that a code is compared by equality and not as a pattern: "10_8" does not
    // find 1058, yet "1_5%" finds the country that really has that code. Quotes are data as well,
    // so O'B is found and "' OR ''='" is not. Length counts too: "2" and "0020" do not find group
    // 002.
    for (const LookupCase &c : cases) {
        QStringList shown;
        // Written into the failure trace with quotes around values, so that an empty string can be
        // told from a null.
        for (const auto &[name, value] : c.params)
            shown.append(name + u'=' +
                         (value.isNull() ? u"null"_s : u'"' + value.toString() + u'"'));
        SCOPED_TRACE(QString::fromUtf16(c.query).toStdString() + " " +
                     shown.join(u", ").toStdString());
        const LookupQueryRow &row = rowOf(c.query);
        const auto [code, name] = codeAndName(row);
        std::unique_ptr<frame::Query> query(taxdetail::createLookupQuery(row.name, &m_owner));
        ASSERT_TRUE(query);
        // Clears every parameter first, so one that a case leaves out is bound as null. The
        // qryPais case naming only its switch relies on this: its code is null and no row matches.
        for (const QString &param : query->paramNames())
            query->paramByName(param).clear();
        for (const auto &[param, value] : c.params)
            query->paramByName(param).setValue(value);
        // A value longer than the column, such as "10588" for a country, has to give an empty list
        // and not a server error.
        ASSERT_NO_THROW(query->open());
        // The joined text also checks the order: with the switch on, qryPais must give 0132, 1058,
        // 1_5%, 2496, O'B.
        EXPECT_EQ(column(*query, code), c.codes.join(u'|').toStdString());
        // The joined text is empty both for no rows and for a single row with an empty code; this
        // tells them apart.
        EXPECT_EQ(query->isEmpty(), c.codes.isEmpty());
        if (!c.firstName.isEmpty()) {
            // column() left the cursor at the end, so the first row has to be made current again.
            query->recordSet().first();
            EXPECT_EQ(query->fieldByName(name)->asString().toStdString(),
                      c.firstName.toStdString());
        }
    }
}

// Every query opened with its switches on keeps the fields it declared, no more: their sizes,
// labels and visibility, whatever the product reports for its columns.
TEST_P(LookupQueriesTest, RowsKeepTheDeclaredFields)
{
    for (const LookupQueryRow &row : taxdetail::lookupQueries()) {
        SCOPED_TRACE(QString::fromUtf16(row.name).toStdString());
        std::unique_ptr<frame::Query> query(taxdetail::createLookupQuery(row.name, &m_owner));
        for (const QString &param : query->paramNames()) {
            // The P_T prefix marks a switch and is tested first. The country and the state need
            // real values because the switches do not replace them: without 1058, qryEstado finds
            // nothing. Other parameters stay null.
            const QVariant value = param.startsWith(u"P_T"_s) ? QVariant(u"T"_s)
                                   : param == u"P_CDPAIS"_s   ? QVariant(u"1058"_s)
                                   : param == u"P_SGESTADO"_s ? QVariant(u"SP"_s)
                                                              : QVariant();
            query->paramByName(param).setValue(value);
        }
        ASSERT_NO_THROW(query->open());
        // The seed has to provide at least one row for these values, so the fields are checked on
        // a query that really delivered data.
        EXPECT_FALSE(query->isEmpty());
        const QList<frame::Field *> fields = query->recordSet().fields();
        // Stops the test before the loop uses one index for both lists.
        ASSERT_EQ(fields.size(), qsizetype(row.fields.size()));
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const frame::FieldRow &declared = row.fields[size_t(i)];
            const frame::Field *field = fields.at(i);
            EXPECT_EQ(field->fieldName().toStdString(),
                      QString::fromUtf16(declared.name).toStdString());
            // The declared size has to win over the one the driver reports for the column.
            EXPECT_EQ(field->size(), declared.size) << field->fieldName().toStdString();
            EXPECT_EQ(field->isVisible(), !declared.hidden) << field->fieldName().toStdString();
            // A field declared without a label has nothing to compare with.
            if (declared.label) {
                EXPECT_EQ(field->displayLabel().toStdString(),
                          QString::fromUtf16(declared.label).toStdString());
            }
        }
    }
}

// The suffix comes from the backend's name, so a test reads
// Backends/LookupQueriesTest.FindsCodesAsPlainText/SQLite and one backend can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(Backends, LookupQueriesTest,
                         testing::Values(LookupBackend::SQLite, LookupBackend::PostgreSQL,
                                         LookupBackend::Firebird),
                         [](const auto &info) {
                             return lookuptest::backendName(info.param).toStdString();
                         });

TEST(LookupQueryTable, EachQueryIsFoundByItsNameIgnoringCase)
{
    // Owns the queries created below, which are only created and never opened, so no backend is
    // needed. They are deleted together when the test ends.
    QObject owner;
    QStringList names;
    for (const LookupQueryRow &row : taxdetail::lookupQueries()) {
        const QString name = QString::fromUtf16(row.name);
        names.append(name);
        // Asks for "QRYPAIS" where the table says "qryPais"; the object must still carry the
        // table's spelling.
        frame::Query *query = taxdetail::createLookupQuery(name.toUpper(), &owner);
        ASSERT_NE(query, nullptr) << name.toStdString();
        EXPECT_EQ(query->objectName(), name);
        EXPECT_EQ(query->parent(), &owner);
    }
    // Pins the whole table, order included, so a query added, renamed or moved has to be entered
    // here as well.
    EXPECT_EQ(names, (QStringList{u"qryPais"_s, u"qryEstado"_s, u"qryMunicipio"_s, u"qryProduto"_s,
                                  u"qryUnidEmb"_s, u"qryPesqImposto"_s, u"qryModDocFisc"_s,
                                  u"qryGrupoFiscal"_s, u"qryMensagem"_s}));
    // An unknown name gives a null pointer and not an exception, so callers have to check the
    // result.
    EXPECT_EQ(taxdetail::createLookupQuery(u"qryCliente", &owner), nullptr);
}

}  // namespace
