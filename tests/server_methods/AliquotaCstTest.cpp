/*
 * Checks the server method getAliquotaCST on the demo database, once per backend. Expected rates
 * come from two places: publicRates() derives them from the seed CSV for the exhaustive test,
 * while the other tests name their codes and rates by hand. The kind of the third argument decides
 * what is asked: the integer 0 asks for every rate of the CST, a double asks for that one rate,
 * and anything else is refused. A rate that is not permitted is still an ok reply, only with no
 * rows.
 */
#include "MethodsFixture.h"

#include "db/Csv.h"
#include "db/Seed.h"

#include <QMap>
#include <QSet>

#include <cmath>

namespace {

using namespace Qt::StringLiterals;
using frame::Value;

// The permitted rates per NF-e tax code and CST, on the demo database.
class AliquotaCstTest : public MethodsTest
{
protected:
    QString seed() const override { return u"demo"_s; }

    // Takes the rate as a Value, not a double, so that a case can send the integer 0, text or an
    // empty value unchanged.
    frame::rpc::Reply rates(const char *nfe, const char *cst, const Value &rate)
    {
        return call(u"getAliquotaCST"_s,
                    {QString::fromLatin1(nfe), QString::fromLatin1(cst), rate});
    }
    // Keeps the rows in the order of the packet, which the sortedness check relies on. The packet
    // must have a VRALIQUOTA field.
    static QList<double> rateColumn(const frame::DataPacket &p)
    {
        QList<double> out;
        const int i = p.fieldIndex(u"VRALIQUOTA");
        for (const frame::Row &row : p.rows)
            out.append(row.at(i).toDouble());
        return out;
    }
};

// "nfe|cst" -> the rates the public tax definitions give that CST: the percentage, or the
// value per unit of a tax per quantity.
QMap<QString, QSet<double>> publicRates()
{
    // "pis" and "pisst" share code 50, and "cofins" and "cofinsst" share 60, so the rates of both
    // end in the same set.
    const QMap<QString, QString> nfeOf{{u"icms"_s, u"00"_s},   {u"ipi"_s, u"10"_s},
                                       {u"pis"_s, u"50"_s},    {u"pisst"_s, u"50"_s},
                                       {u"cofins"_s, u"60"_s}, {u"cofinsst"_s, u"60"_s}};
    const db::CsvTable csv = db::CsvTable::load(db::seedFile(u"tax_rate_cst_derived.csv"_s));
    QMap<QString, QSet<double>> out;
    for (qsizetype r = 0; r < csv.rowCount(); ++r) {
        // A tax missing from the map gives an empty string, and its row is skipped.
        const QString nfe = nfeOf.value(csv.value(r, u"tributo"_s));
        if (nfe.isEmpty())
            continue;
        // A row based on quantity has its rate in valor_pauta, any other row in aliquota_pct.
        const bool perUnit = csv.value(r, u"tipo_base"_s) == u"quantity"_s;
        const double rate = csv.value(r, perUnit ? u"valor_pauta"_s : u"aliquota_pct"_s).toDouble();
        // Each CSV row counts for two CSTs, the entry one and the exit one. Only the text after
        // the last underscore is the CST: "x_50" becomes "50", and a value without an underscore
        // stays whole. The set absorbs rates that several rows repeat.
        for (const QString &side : {u"cst_entrada"_s, u"cst_saida"_s})
            out[nfe + u'|' + csv.value(r, side).section(u'_', -1)].insert(rate);
    }
    return out;
}

// Asked with the integer 0, every CST of the public tables answers every rate they give it.
TEST_P(AliquotaCstTest, AnyRateAnswersEveryPublicRateOfTheCst)
{
    const QMap<QString, QSet<double>> expected = publicRates();
    // Keeps the test from passing emptily: with no CSV rows the map would be empty and the loop
    // would check nothing.
    ASSERT_GT(expected.size(), 40);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QStringList key = it.key().split(u'|');
        const frame::rpc::Reply reply =
            call(u"getAliquotaCST"_s, {key[0], key[1], Value::fromInt32(0)});
        ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
        const frame::DataPacket p = reply.result.toPacket();
        const QList<double> got = rateColumn(p);
        // Compared as sets, so a repeated row would go unnoticed here: {1.65, 1.65} equals {1.65}.
        // The size check below catches it.
        EXPECT_EQ(QSet<double>(got.begin(), got.end()), it.value());
        EXPECT_EQ(got.size(), it.value().size());  // one row per rate
        EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
        EXPECT_EQ(column(p, "CDIMPOSTO"), QStringList(got.size(), key[0]));
        EXPECT_EQ(column(p, "CDSITUTRIBNFE"), QStringList(got.size(), key[1]));
    }
}

// A double 0.0 is a rate like any other, unlike the integer 0: 60/06 has it and answers one row,
// while 60/03 does not and answers none.
TEST_P(AliquotaCstTest, RateAnswersTheRowsOfThatRateOnly)
{
    struct Case
    {
        const char *nfe;
        const char *cst;
        double rate;
        bool permitted;
    };
    // The refused rates include near misses (7.61 and 12.5), a tenth of the rate, the negative
    // rate and a rate that belongs to another tax: 7.6 is right for 60/01 but not for 50/01. The
    // unknown tax 99 answers no rows either.
    const Case cases[] = {
        {"60", "01", 7.6, true},   {"60", "50", 7.6, true},   {"60", "01", 7.61, false},
        {"60", "01", 0.76, false}, {"60", "01", -7.6, false}, {"50", "01", 1.65, true},
        {"50", "01", 7.6, false},  {"60", "06", 0.0, true},   {"60", "03", 0.0563, true},
        {"60", "03", 651.4, true}, {"60", "03", 0.0, false},  {"50", "05", 0.65, true},
        {"60", "75", 98.57, true}, {"00", "00", 12.0, true},  {"00", "00", 12.5, false},
        {"10", "53", 0.0, true},   {"10", "50", 15.0, true},  {"50", "49", 0.0, true},
        {"60", "99", 7.6, false},  {"99", "01", 7.6, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.nfe) + "/" + c.cst + "/" + std::to_string(c.rate));
        const frame::rpc::Reply reply = rates(c.nfe, c.cst, Value::fromDouble(c.rate));
        ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
        const frame::DataPacket p = reply.result.toPacket();
        // An assertion, because at(0) below needs the row to be there.
        ASSERT_EQ(p.rows.size(), c.permitted ? 1 : 0);
        if (c.permitted) {
            EXPECT_NEAR(rateColumn(p).at(0), c.rate, 1e-9);
        }
    }
    // A rate that took a detour through arithmetic is still the same rate.
    const frame::rpc::Reply sum = rates("60", "01", Value::fromDouble(7.0 + 0.3 + 0.3));
    EXPECT_EQ(sum.result.toPacket().rows.size(), 1);
}

TEST_P(AliquotaCstTest, AnswerHasTheFieldsOfTheScreensRateRecordSet)
{
    const frame::DataPacket p = load(u"getAliquotaCST"_s, {u"60"_s, u"01"_s, Value::fromInt32(0)});
    ASSERT_EQ(p.fields.size(), 3);
    EXPECT_EQ(p.fields[0].name, u"CDIMPOSTO"_s);
    EXPECT_EQ(p.fields[0].size, 2);
    EXPECT_EQ(p.fields[1].name, u"CDSITUTRIBNFE"_s);
    EXPECT_EQ(p.fields[1].size, 2);
    EXPECT_EQ(p.fields[2].name, u"VRALIQUOTA"_s);
    EXPECT_EQ(p.fields[2].type, frame::FieldType::Double);
}

// Two kinds of refusal: code 1 for a code of the wrong width, and -32602, JSON-RPC's "invalid
// params", for a third argument of the wrong kind. The width of a CST depends on its tax: 50 and
// 60 take two characters, 11 and 13 take three, so "01" is right for 50 and too short for 11.
TEST_P(AliquotaCstTest, CodesOfTheWrongWidthAndRatesOfAnotherKindAreRefused)
{
    struct Case
    {
        const char *nfe;
        const char *cst;
        Value rate;
        int code;
        const char *text;  // the whole text, or its start for the argument checks
    };
    const Case cases[] = {
        {"50", "1", Value::fromDouble(1.65), 1,
         "O CST do imposto 50 da NF-e deve ter 2 caracteres; foram informados 1."},
        {"50", "001", Value::fromInt32(0), 1,
         "O CST do imposto 50 da NF-e deve ter 2 caracteres; foram informados 3."},
        {"60", "", Value::fromInt32(0), 1,
         "O CST do imposto 60 da NF-e deve ter 2 caracteres; foram informados 0."},
        {"11", "01", Value::fromInt32(0), 1,
         "O CST do imposto 11 da NF-e deve ter 3 caracteres; foram informados 2."},
        {"13", "0001", Value::fromDouble(1.0), 1,
         "O CST do imposto 13 da NF-e deve ter 3 caracteres; foram informados 4."},
        {"", "01", Value::fromInt32(0), 1,
         "O código do imposto na NF-e deve ter 2 caracteres; foram informados 0."},
        {"500", "01", Value::fromInt32(0), 1,
         "O código do imposto na NF-e deve ter 2 caracteres; foram informados 3."},
        {"50", "01", Value(u"1.65"_s), -32602,
         "O argumento 3 do método getAliquotaCST deve ser do tipo número real (double) ou o "
         "inteiro 0 (recebido: texto)."},
        {"50", "01", Value::fromInt32(5), -32602, "O argumento 3 do método getAliquotaCST"},
        {"50", "01", Value(), -32602, "O argumento 3 do método getAliquotaCST"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.nfe) + "/" + c.cst);
        const frame::rpc::Reply reply = rates(c.nfe, c.cst, c.rate);
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.code, c.code);
        // A prefix comparison serves both the cases that give the whole text and those that give
        // only its start.
        EXPECT_TRUE(reply.message.startsWith(QString::fromUtf8(c.text)))
            << qPrintable(reply.message);
    }
    // Three characters are right for IBS: asked, answered (the demo has no IBS rates).
    const frame::rpc::Reply ibs = rates("11", "000", Value::fromInt32(0));
    ASSERT_TRUE(ibs.ok) << qPrintable(ibs.message);
    EXPECT_TRUE(ibs.result.toPacket().rows.isEmpty());
}

INSTANTIATE_FOR_BACKENDS(AliquotaCstTest);

}  // namespace
