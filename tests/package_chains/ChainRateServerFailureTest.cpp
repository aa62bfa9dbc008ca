#include "ChainScreen.h"

using namespace Qt::StringLiterals;

// A CST of three characters filed under PIS ("50") in the suite's database: the screen's
// checks take it, and the server's rate check refuses its width.
class RateServerFailureTest : public ChainScreenTest
{
protected:
    static void SetUpTestSuite()
    {
        ChainScreenTest::SetUpTestSuite();
        QSqlQuery insert(database());
        ASSERT_TRUE(insert.exec(
            u"INSERT INTO PARAMCST (CDIMPOSTO, CDSITUTRIB, DSSITUTRIB, IDUTICDFISCAL1, "
            "IDUTICDFISCAL2, IDUTICDFISCAL3, IDUTIALIQQTCST, IDUTITIPCREDITO, IDUTNATURECEITA) "
            "VALUES ('50', '100', 'CST de três caracteres', 'S', 'N', 'N', 'N', 'N', 'N')"_s));
    }
};

// Whether getAliquotaCST itself fails or answers that the rate is not permitted, the post
// is refused with the server's or the check's text and the user is put on the level's rate.
TEST_F(RateServerFailureTest, AFailedOrEmptyRateAnswerPutsTheUserOnTheRate)
{
    openTax("0000000005", "03");
    const QString refusedWidth =
        u"O CST do imposto 50 da NF-e deve ter 2 caracteres; foram informados 3."_s;
    const QString notPermitted = u"Alíquota inválida para o respectivo CST e imposto."_s;
    const struct
    {
        const char *cst;
        double rate;
        QString message;
    } answers[] = {
        {"100", 1.65, refusedWidth},
        {"01", 2.0, notPermitted},
    };
    for (const Level level : {Padrao, NCM, Produto}) {
        for (const auto &a : answers) {
            SCOPED_TRACE(std::string(levelName(level)) + " " + a.cst);
            EXPECT_EQ(post(level, {{u"CDSITUTRIB"_s, QString::fromLatin1(a.cst)},
                                   {u"CDFISCAL"_s, u"1"_s},
                                   {u"VRALIQUOTA"_s, a.rate}}),
                      a.message);
            EXPECT_EQ(grid(level)->selectedField(), u"VRALIQUOTA"_s);
            EXPECT_EQ(details(level)->state(), u"insert"_s);
            EXPECT_EQ(details(level)->fieldByName(u"VRALIQUOTA"_s)->asFloat(), a.rate);
            discard(level);
        }
    }
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}
