#include "ChainScreen.h"

#include "rules/TaxListController.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

// The draft rule's ICMS ("00": CFOP and CST mandatory, both states shown) within Brazil.
QVariantMap icms(const QVariantMap &changes)
{
    QVariantMap r{
        {u"CDFISCAL"_s, u"1"_s},     {u"CDSITUTRIB"_s, u"00"_s},    {u"VRALIQUOTA"_s, 18.0},
        {u"CDFISCOPER"_s, u"102"_s}, {u"IDTIPOORIGFISC"_s, u"E"_s}, {u"CDPAISORIG"_s, u"1058"_s},
        {u"SGESTAORIG"_s, u"SP"_s},  {u"IDTIPODESTFISC"_s, u"E"_s}, {u"CDPAISDEST"_s, u"1058"_s},
        {u"SGESTADEST"_s, u"RJ"_s},  {u"IDDIFEALIQ"_s, u"N"_s},     {u"IDDIFALIQCUSPR"_s, u"N"_s}};
    r.insert(changes);
    return r;
}

// The draft rule's IPI ("10"), whose grids hide the countries and states.
QVariantMap ipi(const QVariantMap &changes)
{
    QVariantMap r{{u"CDFISCAL"_s, u"1"_s}, {u"CDSITUTRIB"_s, u"50"_s}, {u"VRALIQUOTA"_s, 5.0}};
    r.insert(changes);
    return r;
}

const QString kDifAliq =
    u"Diferencial de alíquota é utilizado somente em operações interestaduais."_s;

}  // namespace

// Where the levels order their steps differently, a record failing two of them shows the
// first one of its level.
TEST_F(ChainScreenTest, EachLevelShowsTheFirstOfTwoFailingStepsInItsOrder)
{
    // Within São Paulo with a rate differential and a bare CEST: the default and NCM levels
    // format the CEST before they refuse the differential, the product level refuses first.
    const QVariantMap inState =
        icms({{u"SGESTADEST"_s, u"SP"_s}, {u"IDDIFEALIQ"_s, u"S"_s}, {u"CDCEST"_s, u"0100100"_s}});
    // From Brazil to Argentina within one state: only the default level checks how the flags
    // agree (international but not interstate); its hidden scope columns check nothing.
    const QVariantMap abroad = ipi({{u"CDPAISORIG"_s, u"1058"_s},
                                    {u"SGESTAORIG"_s, u"SP"_s},
                                    {u"CDPAISDEST"_s, u"0639"_s},
                                    {u"SGESTADEST"_s, u"SP"_s}});
    // A CEST typed with its points keeps them.
    QVariantMap formatted = inState;
    formatted.insert(u"CDCEST"_s, u"01.001.00"_s);
    // Other punctuation gives way to the points.
    QVariantMap hyphened = inState;
    hyphened.insert(u"CDCEST"_s, u"01-001-00"_s);
    // The same with an IPI framework that does not exist: the product level refuses the
    // differential before it checks the reference codes.
    QVariantMap framework = inState;
    framework.insert(u"CDENQLEGALIPI"_s, u"XYZ"_s);
    const QString noFramework = u"Enquadramento legal do IPI não cadastrado."_s;
    const QString international =
        u"Operação Bloqueada! Toda operação internacional é uma operação interestadual."_s;
    const struct
    {
        Level level;
        const char *tax;
        QVariantMap record;
        QString message;   // "" when the record is accepted
        const char *cest;  // CDCEST afterwards
    } cases[] = {
        {Padrao, "01", inState, kDifAliq, "01.001.00"},
        {NCM, "01", inState, kDifAliq, "01.001.00"},
        {Produto, "01", inState, kDifAliq, "0100100"},
        {Padrao, "01", formatted, kDifAliq, "01.001.00"},
        {Padrao, "01", hyphened, kDifAliq, "01.001.00"},
        {Padrao, "01", framework, noFramework, "0100100"},
        {NCM, "01", framework, noFramework, "0100100"},
        {Produto, "01", framework, kDifAliq, "0100100"},
        // Otherwise in order, the default record meets the draft's one for every place in the
        // overlap scan, which the other levels run on their own keys' records only.
        {Padrao, "01", icms({}), u"Item padrão já cadastrado para o respectivo imposto."_s, ""},
        {NCM, "01", icms({}), QString(), ""},
        {Padrao, "02", abroad, international, ""},
        {NCM, "02", abroad, QString(), ""},
        {Produto, "02", abroad, QString(), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(levelName(c.level)) + " " + c.tax);
        openTax("0000000005", c.tax);
        EXPECT_EQ(post(c.level, c.record), c.message);
        EXPECT_EQ(value(c.level, "CDCEST"), QString::fromLatin1(c.cest));
        // Refusing the differential switches it off, and it stays off.
        if (c.message == kDifAliq) {
            EXPECT_EQ(value(c.level, "IDDIFEALIQ"), u"N"_s);
            EXPECT_EQ(value(c.level, "IDDIFALIQCUSPR"), u"N"_s);
        }
        EXPECT_EQ(details(c.level)->state(), c.message.isEmpty() ? u"browse"_s : u"insert"_s);
        discard(c.level);
    }
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

// The NCM level checks the CFOP before the value range; the others the other way round.
TEST_F(ChainScreenTest, NcmChecksTheCfopBeforeTheValueRange)
{
    // ICMS with its value range switched on for this test.
    exec(u"UPDATE IMPOSTO SET IDUTFAIXVLR = 'S' WHERE CDIMPOSTO = '01'"_s);
    const auto restore =
        qScopeGuard([] { exec(u"UPDATE IMPOSTO SET IDUTFAIXVLR = 'N' WHERE CDIMPOSTO = '01'"_s); });
    showRule("0000000005");
    form->taxList().loadTaxList();
    ASSERT_TRUE(showTax("01", "N"));
    ASSERT_EQ(taxes->fieldText(u"IDUTFAIXVLR"_s), u"S"_s);
    const QVariantMap record = icms({{u"CDFISCOPER"_s, u"999"_s}});
    const QString noCfop = u"CFOP não cadastrado."_s;
    const QString noStart = u"Vr. Faixa Inicial deve ser informado."_s;
    const struct
    {
        Level level;
        QString message;
        const char *focus;
    } cases[] = {
        {Padrao, noStart, "VRINIFAIXA"},
        {NCM, noCfop, "CDFISCOPER"},
        {Produto, noStart, "VRINIFAIXA"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(levelName(c.level));
        EXPECT_EQ(post(c.level, record), c.message);
        EXPECT_EQ(grid(c.level)->selectedField(), QString::fromLatin1(c.focus));
        discard(c.level);
    }
}
