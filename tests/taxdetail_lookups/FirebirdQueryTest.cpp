#include "LookupDatabase.h"

#include "frame/core/Query.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using lookuptest::LookupBackend;
using lookuptest::LookupDatabase;

namespace {

// The query component on the InterBase product, where the driver reports what the others
// do not: CHAR padding, lengths in bytes, failures that show only while rows are fetched.
class FirebirdQueryTest : public testing::Test
{
protected:
    void SetUp() override { LOOKUP_OPEN_DATABASE(m_database, LookupBackend::Firebird); }

    std::unique_ptr<LookupDatabase> m_database;
};

TEST_F(FirebirdQueryTest, FixedWidthTextComesWithoutPaddingAndSizesCountCharacters)
{
    frame::Query query(u"qryPais"_s);
    query.setTexts({.SQL_IB =
                        u"SELECT CAST(CDPAIS AS CHAR(6)) AS CDFIXO,"
                        " CAST(NMPAIS AS VARCHAR(20)) AS NMCURTO, CAST(NULL AS CHAR(3)) AS"
                        " CDVAZIO FROM PAIS WHERE CDPAIS = CAST(:P_CDPAIS AS VARCHAR(10))"_s});
    query.paramByName(u"P_CDPAIS").setValue(u"O'B"_s);
    query.open();
    ASSERT_EQ(query.recordCount(), 1);
    EXPECT_EQ(query.fieldByName(u"CDFIXO")->asString().toStdString(), "O'B");
    EXPECT_EQ(query.fieldByName(u"NMCURTO")->asString().toStdString(), "País com aspas");
    EXPECT_TRUE(query.fieldByName(u"CDVAZIO")->isNull());
    EXPECT_EQ(query.fieldByName(u"CDFIXO")->size(), 6);
    EXPECT_EQ(query.fieldByName(u"NMCURTO")->size(), 20);
}

// A bare parameter compared with a VARCHAR(4) column takes that type; a longer value fails
// on the server while the rows are fetched, and that is an error, not an empty list.
TEST_F(FirebirdQueryTest, AFailureWhileFetchingIsAnErrorAndKeepsTheRows)
{
    frame::Query query(u"qryPais"_s);
    query.setTexts({.SQL_IB = u"SELECT CDPAIS FROM PAIS WHERE CDPAIS = :P_CDPAIS"_s});
    query.paramByName(u"P_CDPAIS").setValue(u"1058"_s);
    query.open();
    ASSERT_EQ(query.recordCount(), 1);
    query.paramByName(u"P_CDPAIS").setValue(u"105899"_s);
    EXPECT_THAT([&] { query.open(); }, testing::ThrowsMessage<frame::QueryError>(testing::HasSubstr(
                                           "Erro ao consultar o banco de dados (qryPais)")));
    EXPECT_EQ(query.recordCount(), 1);
    EXPECT_EQ(query.fieldByName(u"CDPAIS")->asString().toStdString(), "1058");
}

}  // namespace
