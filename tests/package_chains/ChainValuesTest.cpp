#include "ChainScreen.h"

#include <QMetaType>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

const QString kNoRate = u"Alíquota deve ser maior que zero."_s;

// The draft rule's IPI, whose grids hide the countries and states, so that no scope
// validator stands between the scope flags and the rate.
QVariantMap ipiWithoutRate(const QVariantMap &changes)
{
    QVariantMap r{{u"CDFISCAL"_s, u"1"_s}, {u"CDSITUTRIB"_s, u"50"_s}, {u"VRALIQUOTA"_s, {}}};
    r.insert(changes);
    return r;
}

}  // namespace

// The flags the chain derives stay in the record when a later step refuses it; the product
// level moves its state flag only when both states are given.
TEST_F(ChainScreenTest, ScopeFlagsStayWhenALaterStepRefuses)
{
    const QVariantMap oneState{{u"IDTIPOORIGFISC"_s, u"T"_s}, {u"CDPAISORIG"_s, u"1058"_s},
                               {u"SGESTAORIG"_s, u"SP"_s},    {u"IDTIPODESTFISC"_s, u"T"_s},
                               {u"CDPAISDEST"_s, u"1058"_s},  {u"IDCSTINTEREST"_s, u"I"_s},
                               {u"IDCSTINTERNA"_s, u"T"_s}};
    // Specific origin without a country: every origin; its other fields are emptied.
    const QVariantMap noCountry{{u"IDTIPOORIGFISC"_s, u"E"_s}, {u"SGESTAORIG"_s, u"SP"_s},
                                {u"CDMUNIORIG"_s, u"7535"_s},  {u"IDTIPODESTFISC"_s, u"E"_s},
                                {u"CDPAISDEST"_s, u"1058"_s},  {u"SGESTADEST"_s, u"RJ"_s},
                                {u"IDCSTINTEREST"_s, u"E"_s}};
    const struct
    {
        Level level;
        QVariantMap record;
        // IDTIPOORIGFISC, SGESTAORIG, IDTIPODESTFISC, IDCSTINTEREST, IDCSTINTERNA afterwards
        std::array<const char *, 5> after;
    } cases[] = {
        // A side with a country is specific, and keeps its fields.
        {Padrao, oneState, {"E", "SP", "E", "T", "N"}},
        {NCM, oneState, {"E", "SP", "E", "T", "N"}},
        {Produto, oneState, {"E", "SP", "E", "I", "N"}},
        {Padrao, noCountry, {"T", "", "E", "T", "T"}},
        {NCM, noCountry, {"T", "", "E", "T", "T"}},
        {Produto, noCountry, {"T", "", "E", "E", "T"}},
    };
    const char *const fields[] = {"IDTIPOORIGFISC", "SGESTAORIG", "IDTIPODESTFISC", "IDCSTINTEREST",
                                  "IDCSTINTERNA"};
    openTax("0000000005", "02");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(levelName(c.level)) + " " +
                     c.record.value(u"IDTIPOORIGFISC"_s).toString().toStdString());
        EXPECT_EQ(post(c.level, ipiWithoutRate(c.record)), kNoRate);
        for (size_t i = 0; i < std::size(fields); ++i)
            EXPECT_EQ(value(c.level, fields[i]), QString::fromLatin1(c.after[i])) << fields[i];
        EXPECT_EQ(grid(c.level)->selectedField(), u"VRALIQUOTA"_s);
        discard(c.level);
    }
}

// getAliquotaCST gets the rate itself for fiscal code 1 and the whole number 0 for the other
// codes, which the server answers differently; CSTs 05, 49 and 99 are not asked about.
TEST_F(ChainScreenTest, RateCheckAsksTheServerWithTheRateOrZero)
{
    // PIS ("50") at the NCM level, which has no record on the draft rule. PIS CST 01 is
    // allowed at 0.65 % and 1.65 %, for fiscal code 1 only.
    openTax("0000000005", "03");
    const struct
    {
        const char *cst;
        const char *fiscal;
        double rate;
        QMetaType::Type sent;  // the third argument's kind; Void: no call
        QString message;
    } cases[] = {
        {"01", "1", 1.65, QMetaType::Double, QString()},
        {"01", "1", 2.0, QMetaType::Double,
         u"Alíquota inválida para o respectivo CST e imposto."_s},
        // Any rate of the CST passes the server; the CST parameters then refuse code 2.
        {"01", "2", 2.0, QMetaType::Int,
         u"Código Fiscal inválido para o respectivo CST e imposto."_s},
        {"49", "3", 2.0, QMetaType::Void, QString()},
    };
    CallLog calls(form->netParamFiscCent);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.cst) + "/" + c.fiscal);
        calls.clear();
        const QString message = post(NCM, {{u"CDSITUTRIB"_s, QString::fromLatin1(c.cst)},
                                           {u"CDFISCAL"_s, QString::fromLatin1(c.fiscal)},
                                           {u"VRALIQUOTA"_s, c.rate}});
        EXPECT_EQ(message, c.message);
        QList<frame::ValueList> asked;
        for (const CallLog::Call &call : calls.calls()) {
            if (call.method == u"getAliquotaCST")
                asked << call.args;
        }
        if (c.sent == QMetaType::Void) {
            EXPECT_TRUE(asked.isEmpty());
        } else {
            ASSERT_EQ(asked.size(), 1);
            const frame::ValueList &args = asked.first();
            ASSERT_EQ(args.size(), 3);
            EXPECT_EQ(args[0].toString(), u"50"_s);
            EXPECT_EQ(args[1].toString(), QString::fromLatin1(c.cst));
            const bool isDouble = c.sent == QMetaType::Double;
            EXPECT_TRUE(
                args[2].is(isDouble ? frame::Value::Kind::Double : frame::Value::Kind::Int32));
            EXPECT_EQ(args[2].toDouble(), isDouble ? c.rate : 0.0);
            EXPECT_TRUE(interaction.texts().isEmpty() || !c.message.isEmpty());
            const auto busy = interaction.entries(testsupport::ScriptedInteraction::Kind::BusyOn);
            EXPECT_TRUE(std::any_of(busy.cbegin(), busy.cend(), [](const auto &entry) {
                return entry.text == u"Validando dados no servidor...";
            }));
        }
        if (c.message.startsWith(u"Alíquota")) {
            EXPECT_EQ(grid(NCM)->selectedField(), u"VRALIQUOTA"_s);
        }
        discard(NCM);
    }
}

// The NCM level keeps, for its save, the names of the fields its last accepted record left
// empty, in field order; a refused record leaves the list as it was.
TEST_F(ChainScreenTest, NcmKeepsTheEmptyFieldsOfItsLastAcceptedRecord)
{
    openTax("0000000005", "02");
    EXPECT_TRUE(controller(NCM).emptyFields().isEmpty());
    const QVariantMap record{{u"CDFISCAL"_s, u"1"_s},
                             {u"CDSITUTRIB"_s, u"50"_s},
                             {u"VRALIQUOTA"_s, 5.0},
                             {u"CDCEST"_s, u""_s}};
    ASSERT_EQ(post(NCM, record), QString());
    const QString list = controller(NCM).emptyFields();
    QString expected;
    for (const frame::Field *field : details(NCM)->fields()) {
        if (field->isNull() || field->editText().isEmpty())
            expected += field->fieldName() + u'|';
    }
    EXPECT_EQ(list, expected);
    // What the record holds decides: the key, the CST and the rate are not in it, the
    // empty CEST and the CFOP the IPI has none of are.
    for (const char *given : {"CDCLASFISC|", "CDSITUTRIB|", "VRALIQUOTA|", "CDREGRAFISC|"})
        EXPECT_FALSE(list.contains(QString::fromLatin1(given))) << given;
    for (const char *empty : {"CDFISCOPER|", "CDCEST|", "SGUNIDEMB|"})
        EXPECT_TRUE(list.contains(QString::fromLatin1(empty))) << empty;
    EXPECT_TRUE(list.endsWith(u'|'));

    discard(NCM);
    EXPECT_EQ(post(NCM, {{u"CDFISCAL"_s, u"1"_s}, {u"CDSITUTRIB"_s, u"50"_s}}), kNoRate);
    EXPECT_EQ(controller(NCM).emptyFields(), list);
    discard(NCM);
    // The other levels keep no list.
    EXPECT_EQ(post(Produto, record), QString());
    EXPECT_TRUE(controller(Produto).emptyFields().isEmpty());
}
