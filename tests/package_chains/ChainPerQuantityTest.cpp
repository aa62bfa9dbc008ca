#include "ChainScreen.h"

using namespace Qt::StringLiterals;

// COFINS ("60") made a tax whose rate is a value per quantity in the suite's database, and
// given to the draft rule beside its PIS, whose rate stays a percentage.
class PerQuantityRateTest : public ChainScreenTest
{
protected:
    static void SetUpTestSuite()
    {
        ChainScreenTest::SetUpTestSuite();
        QSqlQuery update(database());
        ASSERT_TRUE(
            update.exec(u"UPDATE IMPOSTO SET IDUTVLRQTDEIMPO = 'S' WHERE CDIMPOSTO = '04'"_s));
        addToDraftRule("04");
    }
};

// A rate per quantity has no upper limit, the server still holds it against the permitted
// rates of its CST, and the tax takes only the CSTs whose parameter row has the
// per-quantity switch off. The demo's parameters switch it on for COFINS CST 03 alone.
TEST_F(PerQuantityRateTest, RangeCstAndServerChecksOfARatePerQuantity)
{
    showRule("0000000005");
    const auto record = [](const char *cst, const char *fiscal, double rate) {
        return QVariantMap{{u"CDSITUTRIB"_s, QString::fromLatin1(cst)},
                           {u"CDFISCAL"_s, QString::fromLatin1(fiscal)},
                           {u"VRALIQUOTA"_s, rate}};
    };
    const QString outOfRange = u"Valor da alíquota (%) deve estar entre 0 e 100,00%."_s;
    const QString notPermitted = u"Alíquota inválida para o respectivo CST e imposto."_s;
    const QString notForQuantity =
        u"CST inválido para imposto cujo valor de alíquota é definido por quantidade."_s;
    const struct
    {
        const char *what;
        const char *tax;
        QVariantMap record;
        QString message;    // "" when the record is accepted
        const char *focus;  // the column selected after a refusal
    } cases[] = {
        // CST 70 has permitted rates; fiscal code 2 asks the server for any of them.
        {"per quantity above 100", "04", record("70", "2", 250.0), QString(), nullptr},
        {"percentage above 100", "03", record("49", "3", 250.0), outOfRange, "VRALIQUOTA"},
        // 0.0563 per litre is a permitted rate of CST 03; 250 is none.
        {"switched-on CST", "04", record("03", "1", 0.0563), notForQuantity, "CDSITUTRIB"},
        {"rate the server does not permit", "04", record("03", "1", 250.0), notPermitted,
         "VRALIQUOTA"},
    };
    for (const Level level : {Padrao, NCM, Produto}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(levelName(level)) + ": " + c.what);
            ASSERT_TRUE(showTax(c.tax, "N"));
            ASSERT_EQ(taxes->fieldText(u"IDUTVLRQTDEIMPO"_s),
                      QString::fromLatin1(c.tax == std::string("04") ? "S" : "N"));
            EXPECT_EQ(post(level, c.record), c.message);
            if (c.focus) {
                EXPECT_EQ(grid(level)->selectedField(), QString::fromLatin1(c.focus));
            }
            discard(level);
        }
    }
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}
