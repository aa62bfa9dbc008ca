/*
 * Runs frame::Query against real databases, each test once on SQLite and once on PostgreSQL, to
 * check parameter binding, the choice of SQL text by product, field types, read-only rows and
 * error texts. SetUp fills a new database and registers its connection with dtmDBGeral, which is
 * how the queries reach it, since they are given no connection themselves. A test sets the texts,
 * then the parameters, then opens; to run again with other values it closes first. TearDown resets
 * the shared database so that nothing carries over.
 */
#include "frame/core/Query.h"
#include "frame/core/SharedDatabase.h"
#include "tests/support/ServerFixture.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using frame::DbProduct;
using frame::FieldType;
using frame::Query;
using frame::QueryError;
using frame::QueryTexts;
using testing::HasSubstr;
using testsupport::Backend;

namespace {

// A fresh database of the backend with a few reference rows, set up as the shared database.
class QueryTest : public testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        FISCAL_OPEN_TEST_DATABASE(m_database, GetParam());
        {
            QSqlDatabase db = m_database->connection();
            // The rows hold the awkward cases the tests need: a code with a leading zero, a null
            // rate, and a code with a quote, doubled in the SQL but stored as O'B.
            for (const QString &sql : {
                     u"CREATE TABLE PAIS (CDPAIS VARCHAR(4), NMPAIS VARCHAR(30), VRTAXA REAL)"_s,
                     u"INSERT INTO PAIS VALUES ('1058', 'Brasil', 1.5), ('0132', 'Afeganistão', "
                     "NULL), ('O''B', 'Nome com aspas', 2)"_s,
                     u"CREATE TABLE UNIDMEDIDA (SGUNIDADE VARCHAR(10), DSUNIDADE VARCHAR(30))"_s,
                     u"INSERT INTO UNIDMEDIDA VALUES ('KG', 'Quilograma'), ('UN', 'Unidade')"_s,
                 })
                ASSERT_TRUE(QSqlQuery(db).exec(sql)) << sql.toStdString();
        }
        frame::dtmDBGeral().setup(m_database->connection().connectionName(), product());
    }

    void TearDown() override { frame::dtmDBGeral().reset(); }

    static DbProduct product()
    {
        return GetParam() == Backend::SQLite ? DbProduct::SQLite : DbProduct::PostgreSQL;
    }

    int rowCount(const QString &table)
    {
        // Counts with a plain QSqlQuery, so the check does not lean on the class under test. A
        // failed statement gives -1, which no expected count equals.
        QSqlQuery count(m_database->connection());
        // A table name cannot be bound like a value, so it is joined to the text; pass only fixed
        // names.
        count.exec(u"SELECT COUNT(*) FROM "_s + table);
        return count.next() ? count.value(0).toInt() : -1;
    }

    // Walks the query's own cursor, which is left past the last row; call first() before reading
    // fields again.
    static QStringList column(Query &query, const QString &name)
    {
        QStringList values;
        frame::RecordSet &rows = query.recordSet();
        for (rows.first(); !rows.eof(); rows.next())
            values.append(rows.fieldByName(name)->asString());
        return values;
    }

    static QueryTexts countryTexts()
    {
        // P_TCDPAIS set to 'T' switches the filter off and gives all rows; with anything else only
        // the row whose code equals P_CDPAIS is left.
        return {.SQL =
                    u"SELECT CDPAIS, NMPAIS FROM PAIS WHERE (CDPAIS = :P_CDPAIS OR "
                    ":P_TCDPAIS = 'T') ORDER BY CDPAIS"_s};
    }

    std::unique_ptr<testsupport::TestDatabase> m_database;
};

TEST_P(QueryTest, ParametersAreBoundNeverSpliced)
{
    // Spliced into the text, 1058' OR '1'='1 would select every row; bound, it is just a code no
    // row has, so nothing comes back. In the fifth case the switch is not exactly T, so only the
    // code counts and 1058 is found.
    const struct
    {
        QString code;
        QString all;
        QStringList expected;
    } cases[] = {
        {u"1058"_s, u""_s, {u"1058"_s}},
        {u"O'B"_s, u""_s, {u"O'B"_s}},
        {u"1058' OR '1'='1"_s, u""_s, {}},
        {u"x'); DELETE FROM PAIS; --"_s, u""_s, {}},
        {u"1058"_s, u"T' OR 'T'='T"_s, {u"1058"_s}},
        {u""_s, u"T"_s, {u"0132"_s, u"1058"_s, u"O'B"_s}},
    };
    Query query(u"qryPais"_s);
    query.setTexts(countryTexts());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code.toStdString() + " | " + c.all.toStdString());
        query.close();
        // Lower case here against :P_CDPAIS in the text: parameter names are found whatever their
        // case.
        query.paramByName(u"p_cdpais").setValue(c.code);
        query.paramByName(u"P_TCDPAIS").setValue(c.all);
        query.open();
        EXPECT_EQ(column(query, u"CDPAIS"_s), c.expected);
        EXPECT_EQ(query.isEmpty(), c.expected.isEmpty());
        // Still three rows after each case, so the DELETE inside a code value was never run as a
        // statement.
        EXPECT_EQ(rowCount(u"PAIS"_s), 3);
    }
}

// The generic text uses NVL, which neither SQLite nor PostgreSQL has: their own text runs
// instead, and a null parameter selects every row.
TEST_P(QueryTest, RunsTheTextOfTheProductWithNullParameters)
{
    Query query(u"qryUnidEmb"_s);
    query.setTexts({
        .SQL = u"SELECT SGUNIDADE FROM UNIDMEDIDA WHERE (SGUNIDADE = NVL(:P_UNIDADE, "
               "SGUNIDADE)) ORDER BY SGUNIDADE"_s,
        .SQL_SQLITE = u"SELECT SGUNIDADE FROM UNIDMEDIDA WHERE (SGUNIDADE = "
                      "COALESCE(:P_UNIDADE, SGUNIDADE)) ORDER BY SGUNIDADE"_s,
        .SQL_POSTGRESQL = u"SELECT SGUNIDADE FROM UNIDMEDIDA WHERE (SGUNIDADE = "
                          "COALESCE(:P_UNIDADE::varchar, SGUNIDADE)) ORDER BY SGUNIDADE"_s,
    });
    // One name only: the ::varchar cast in the PostgreSQL text must not be read as a parameter.
    EXPECT_EQ(query.paramNames(), QStringList{u"P_UNIDADE"_s});
    // With null, COALESCE falls back to the column, each row is compared with itself and both
    // units come back; with UN set below, only that row matches.
    query.paramByName(u"P_UNIDADE").clear();
    query.open();
    EXPECT_EQ(column(query, u"SGUNIDADE"_s), (QStringList{u"KG"_s, u"UN"_s}));
    query.close();
    query.paramByName(u"P_UNIDADE").setValue(u"UN"_s);
    query.open();
    EXPECT_EQ(column(query, u"SGUNIDADE"_s), QStringList{u"UN"_s});
}

TEST_P(QueryTest, FieldsTakeColumnTypesUnlessDeclared)
{
    Query query(u"qryPais"_s);
    query.setTexts({.SQL = u"SELECT CDPAIS, NMPAIS, VRTAXA, LENGTH(CDPAIS) AS NRPAIS "
                           "FROM PAIS WHERE :P_TCDPAIS = 'T' ORDER BY CDPAIS"_s});
    // LENGTH gives a number, but a field declared before the open keeps its own type, so the value
    // 4 is read as the text "4", and the label set here survives too.
    frame::Field *declared = query.recordSet().addField(u"NRPAIS"_s, FieldType::String, 6);
    declared->setDisplayLabel(u"Número"_s);
    query.paramByName(u"P_TCDPAIS").setValue(u"T"_s);
    for (int round = 0; round < 2; ++round) {  // a second open keeps the same layout
        query.close();
        query.open();
        ASSERT_EQ(query.recordCount(), 3);
        EXPECT_EQ(query.fieldByName(u"NMPAIS")->type(), FieldType::String);
        // The column's declared length where the driver reports it, else the longest value.
        EXPECT_EQ(query.fieldByName(u"NMPAIS")->size(),
                  GetParam() == Backend::SQLite ? QString(u"Nome com aspas"_s).size() : 30);
        EXPECT_EQ(query.fieldByName(u"VRTAXA")->type(), FieldType::Double);
        EXPECT_EQ(query.fieldByName(u"NRPAIS")->type(), FieldType::String);
        EXPECT_EQ(query.fieldByName(u"NRPAIS")->displayLabel(), u"Número"_s);
        EXPECT_TRUE(query.fieldByName(u"NRPAIS")->isVisible());
        // The order by code puts 0132 first, inserted with a null rate, and 1058 second, with 1.5.
        query.recordSet().first();
        EXPECT_TRUE(query.fieldByName(u"VRTAXA")->isNull());
        EXPECT_EQ(query.fieldByName(u"NRPAIS")->asString(), u"4"_s);
        query.recordSet().next();
        EXPECT_DOUBLE_EQ(query.fieldByName(u"VRTAXA")->asFloat(), 1.5);
    }
}

TEST_P(QueryTest, RowsAreReadOnly)
{
    Query query(u"qryPais"_s);
    query.setTexts(countryTexts());
    query.paramByName(u"P_TCDPAIS").setValue(u"T"_s);
    query.open();
    frame::RecordSet &rows = query.recordSet();
    // Each attempt must throw and also leave no trace: the checks below want the same three rows
    // and a state still at browse, not halfway into an edit.
    EXPECT_THROW(rows.edit(), QueryError);
    EXPECT_THROW(rows.append(), QueryError);
    EXPECT_THROW(rows.remove(), QueryError);
    EXPECT_EQ(rows.recordCount(), 3);
    EXPECT_EQ(rows.state(), u"browse"_s);
}

TEST_P(QueryTest, FailuresGiveClearTextsAndKeepRows)
{
    Query query(u"qryPais"_s);
    query.setTexts(countryTexts());
    query.paramByName(u"P_TCDPAIS").setValue(u"T"_s);
    query.open();
    // The query is open with three rows at this point; asking for an unknown parameter throws
    // instead of adding one.
    EXPECT_THAT([&] { query.paramByName(u"P_SGESTADO"); },
                testing::ThrowsMessage<QueryError>(HasSubstr("não tem o parâmetro P_SGESTADO")));

    query.setTexts({.SQL = u"SELECT CDPAIS FROM TABELA_AUSENTE WHERE :P_TCDPAIS = 'T'"_s});
    // setTexts accepts the text and the missing table shows only on open. The three rows counted
    // below are those of the earlier open, which the failed one must not discard.
    EXPECT_THAT([&] { query.open(); }, testing::ThrowsMessage<QueryError>(HasSubstr(
                                           "Erro ao consultar o banco de dados (qryPais)")));
    EXPECT_EQ(query.recordCount(), 3);
    EXPECT_EQ(query.paramByName(u"P_TCDPAIS").asString(), u"T"_s);  // kept across texts

    // Only the Oracle text is given and the generic one is left out, so neither backend under test
    // has a text to run.
    query.setTexts({.SQL_ORACLE = u"SELECT CDPAIS FROM PAIS"_s});
    EXPECT_THAT([&] { query.open(); },
                testing::ThrowsMessage<QueryError>(HasSubstr("não tem texto SQL para o banco")));

    // Comes last, because no query can run in this test afterwards. TearDown resets again, so a
    // repeated reset has to be harmless.
    frame::dtmDBGeral().reset();
    query.setTexts({.SQL = u"SELECT CDPAIS FROM PAIS"_s});
    EXPECT_THAT([&] { query.open(); },
                testing::ThrowsMessage<QueryError>(HasSubstr("não está configurado")));
}

INSTANTIATE_TEST_SUITE_P(Backends, QueryTest, testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto &info) {
                             // The name becomes part of the test's name, where GoogleTest takes
                             // only letters, digits and underscores and wants no duplicates.
                             return testsupport::backendName(info.param).toStdString();
                         });

}  // namespace
