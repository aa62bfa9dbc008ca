#include "ChainScreen.h"

#include "rules/TaxListController.h"

using namespace Qt::StringLiterals;

// Checks that depend on the tax, at the NCM level, which has no record on the draft rule: a
// percentage between 0 and 100 inclusive, the credit data the CST demands, the CFOP of the
// taxes that carry one and the ST codes of the NF-e tax "05"; each refusal puts the user on
// the field it names.
TEST_F(ChainScreenTest, GeneralChecksRefuseOnTheFieldTheyName)
{
    addToDraftRule("05");
    showRule("0000000005");
    form->taxList().loadTaxList();
    // PIS CST 49 takes any fiscal code 3 rate and is not asked about; CST 50 demands the
    // credit type and the base's nature, at 1.65 %.
    const auto pis = [](const char *cst, const char *fiscal, const QVariant &rate) {
        return QVariantMap{{u"CDSITUTRIB"_s, QString::fromLatin1(cst)},
                           {u"CDFISCAL"_s, QString::fromLatin1(fiscal)},
                           {u"VRALIQUOTA"_s, rate}};
    };
    QVariantMap credit = pis("50", "1", 1.65);
    credit.insert(u"CDTPCRPICOSTNFE"_s, u"101"_s);
    QVariantMap creditAndNature = credit;
    creditAndNature.insert(u"CDNATUBCPCSTNFE"_s, u"01"_s);
    // ICMS ST with every origin and destination.
    const QVariantMap st{{u"CDSITUTRIB"_s, u"10"_s},
                         {u"CDFISCAL"_s, u"1"_s},
                         {u"VRALIQUOTA"_s, 18.0},
                         {u"IDTIPOORIGFISC"_s, u"T"_s},
                         {u"IDTIPODESTFISC"_s, u"T"_s}};
    QVariantMap stComplement = st;
    stComplement.insert(u"CDCOMPST"_s, u"SP000001"_s);
    QVariantMap stBoth = stComplement;
    stBoth.insert(u"CDRESTST"_s, u"SP000002"_s);
    // ICMS ("00", CFOP mandatory) for every place; IPI ("10") carries no CFOP.
    const QVariantMap icms{{u"CDSITUTRIB"_s, u"00"_s},
                           {u"CDFISCAL"_s, u"1"_s},
                           {u"VRALIQUOTA"_s, 18.0},
                           {u"IDTIPOORIGFISC"_s, u"T"_s},
                           {u"IDTIPODESTFISC"_s, u"T"_s}};
    QVariantMap icmsWithCfop = icms;
    icmsWithCfop.insert(u"CDFISCOPER"_s, u"102"_s);
    const QVariantMap ipiWithCfop{{u"CDSITUTRIB"_s, u"50"_s},
                                  {u"CDFISCAL"_s, u"1"_s},
                                  {u"VRALIQUOTA"_s, 5.0},
                                  {u"CDFISCOPER"_s, u"999"_s}};
    const QString outOfRange = u"Valor da alíquota (%) deve estar entre 0 e 100,00%."_s;
    const struct
    {
        const char *tax;
        QVariantMap record;
        QString message;
        const char *focus;  // the column selected after a refusal
    } cases[] = {
        {"03", pis("49", "3", 100.0), QString(), nullptr},
        {"03", pis("49", "3", 0.0), QString(), nullptr},
        {"03", pis("49", "3", 100.01), outOfRange, "VRALIQUOTA"},
        {"03", pis("49", "3", -0.01), outOfRange, "VRALIQUOTA"},
        {"03", pis("49", "3", QVariant()), u"Alíquota deve ser maior que zero."_s, "VRALIQUOTA"},
        {"03", pis("50", "1", 1.65), u"Tipo de Crédito deve ser informado."_s, "CDTPCRPICOSTNFE"},
        {"03", credit, u"Natureza da Base de Cálculo deve ser informada."_s, "CDNATUBCPCSTNFE"},
        {"03", creditAndNature, QString(), nullptr},
        {"01", icms, u"CFOP deve ser informado"_s, "CDFISCOPER"},
        {"01", icmsWithCfop, QString(), nullptr},
        {"02", ipiWithCfop, QString(), nullptr},
        {"05", st, u"Cód. Complementação ST deve ser informado."_s, "CDCOMPST"},
        {"05", stComplement, u"Cód. Restituição ST deve ser informado."_s, "CDRESTST"},
        {"05", stBoth, QString(), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.tax) + " " +
                     c.record.value(u"VRALIQUOTA"_s).toString().toStdString());
        ASSERT_TRUE(showTax(c.tax, "N"));
        EXPECT_EQ(post(NCM, c.record), c.message);
        if (c.focus) {
            EXPECT_EQ(grid(NCM)->selectedField(), QString::fromLatin1(c.focus));
        }
        discard(NCM);
    }
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}
