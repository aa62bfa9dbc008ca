#include "db/SeedSupport.h"

#include <QMap>
#include <QSet>

// CST parameters and permitted rates of the demo tax table, taken from the public CST and
// tax tables. Which fiscal codes and extra data a CST admits follows the CST's meaning:
// taxed with credit (code 1), exempt or not taxed (code 2), the others (code 3).

namespace db::seed {

namespace {

struct CstFlags
{
    bool code1 = false, code2 = false, code3 = false;
    bool byQuantity = false, creditType = false, revenueNature = false;
};

bool in(const QString &code, std::initializer_list<const char *> list)
{
    for (const char *c : list) {
        if (code == QLatin1String(c))
            return true;
    }
    return false;
}

CstFlags icmsFlags(const QString &cst)
{
    CstFlags f;
    f.code1 = in(cst, {"00", "10", "20", "70", "90", "101", "201", "900"});
    f.code2 = in(cst, {"30", "40", "41", "50", "102", "103", "203", "300", "400"});
    f.code3 = in(cst, {"51", "60", "90", "202", "500", "900"});
    return f;
}

CstFlags ipiFlags(const QString &cst)
{
    CstFlags f;
    f.code1 = in(cst, {"00", "50"});
    f.code2 = in(cst, {"01", "02", "03", "04", "51", "52", "53", "54"});
    f.code3 = !f.code1 && !f.code2;
    return f;
}

CstFlags pisCofinsFlags(const QString &cst)
{
    const int n = cst.toInt();
    CstFlags f;
    f.code1 = (n >= 1 && n <= 3) || (n >= 50 && n <= 66);
    f.code2 = (n >= 4 && n <= 9) || (n >= 70 && n <= 75);
    f.code3 = !f.code1 && !f.code2;
    f.byQuantity = in(cst, {"03"});
    f.creditType = n >= 50 && n <= 66;
    f.revenueNature = n >= 4 && n <= 9;
    return f;
}

CstFlags ibsCbsFlags(const QString &cst)
{
    CstFlags f;
    f.code1 = cst < QStringLiteral("400");
    f.code2 = in(cst, {"400", "410"});
    f.code3 = !f.code1 && !f.code2;
    return f;
}

QString yn(bool b)
{
    return b ? s("S") : s("N");
}

class CstWriter
{
public:
    explicit CstWriter(sql::Connection &db)
        : m_ins(db, s("PARAMCST"),
                names({"CDIMPOSTO", "CDSITUTRIB", "DSSITUTRIB", "IDUTICDFISCAL1", "IDUTICDFISCAL2",
                       "IDUTICDFISCAL3", "IDUTIALIQQTCST", "IDUTITIPCREDITO", "IDUTNATURECEITA"}))
    {}
    void add(const char *nfe, const QString &cst, const QString &text, const CstFlags &f)
    {
        m_ins.add({s(nfe), cst, text, yn(f.code1), yn(f.code2), yn(f.code3), yn(f.byQuantity),
                   yn(f.creditType), yn(f.revenueNature)});
    }

    void finish() { m_ins.finish(); }

private:
    Inserter m_ins;
};

// ICMS and CSOSN feed the ICMS code; the CSTs with substitution also feed the two ST taxes.
void cstFromTable(CstWriter &out)
{
    const CsvTable csv = table(s("l10n_br_fiscal.cst.csv"));
    const QSet<QString> withSt{s("10"),  s("30"),  s("60"),  s("70"),  s("90"),
                               s("201"), s("202"), s("203"), s("500"), s("900")};
    for (qsizetype r = 0; r < csv.rowCount(); ++r) {
        const QString group = csv.value(r, s("tax_group_id:id"));
        const QString cst = csv.value(r, s("code"));
        const QString text = csv.value(r, s("name"));
        if (group == s("tax_group_icms") || group == s("tax_group_icmssn")) {
            out.add("00", cst, text, icmsFlags(cst));
            if (withSt.contains(cst)) {
                out.add("05", cst, text, icmsFlags(cst));
                out.add("80", cst, text, icmsFlags(cst));
            }
        } else if (group == s("tax_group_ipi")) {
            out.add("10", cst, text, ipiFlags(cst));
        } else if (group == s("tax_group_pis")) {
            out.add("50", cst, text, pisCofinsFlags(cst));
        } else if (group == s("tax_group_cofins")) {
            out.add("60", cst, text, pisCofinsFlags(cst));
        }
    }
}

// The IBS/CBS CST is the first three digits of the classification code; the text is that of
// the group's first classification.
void cstFromClassification(CstWriter &out)
{
    const CsvTable csv = table(s("l10n_br_fiscal.tax.classification.csv"));
    QMap<QString, QString> groups;
    for (qsizetype r = 0; r < csv.rowCount(); ++r) {
        const QString cst = csv.value(r, s("code")).left(3);
        if (!groups.contains(cst))
            groups.insert(cst, csv.value(r, s("name")));
    }
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        out.add("11", it.key(), it.value(), ibsCbsFlags(it.key()));
        out.add("12", it.key(), it.value(), ibsCbsFlags(it.key()));
    }
}

// The rate a public tax definition gives its CSTs: its percentage, or, for a tax per
// quantity, its value per unit (the rate such a tax's records hold).
bool rateOf(const CsvTable &csv, qsizetype r, double &rate)
{
    const bool perQuantity = csv.value(r, s("tipo_base")) == s("quantity");
    bool ok = false;
    rate = csv.value(r, perQuantity ? s("valor_pauta") : s("aliquota_pct")).toDouble(&ok);
    return ok;
}

// Every rate of the public tax definitions, under each of its two CSTs (entry and exit).
// The substitution taxes of PIS and COFINS share their tax's NF-e code. The CSOSN of the
// Simples Nacional are left out: their three characters never reach the rate check, which
// fits ICMS CSTs to two.
void permittedRates(sql::Connection &db)
{
    const QMap<QString, QString> nfeOf{{s("icms"), s("00")},   {s("ipi"), s("10")},
                                       {s("pis"), s("50")},    {s("pisst"), s("50")},
                                       {s("cofins"), s("60")}, {s("cofinsst"), s("60")}};
    const CsvTable csv = table(s("tax_rate_cst_derived.csv"));
    QSet<QString> seen;
    Inserter ins(db, s("ALIQCSTNFE"), names({"CDIMPOSTO", "CDSITUTRIBNFE", "VRALIQUOTA"}));
    for (qsizetype r = 0; r < csv.rowCount(); ++r) {
        const QString nfe = nfeOf.value(csv.value(r, s("tributo")));
        double rate = 0;
        if (nfe.isEmpty() || !rateOf(csv, r, rate))
            continue;
        for (const char *side : {"cst_entrada", "cst_saida"}) {
            const QString cst = csv.value(r, s(side)).section(u'_', -1);
            const QString key = nfe + u'|' + cst + u'|' + QString::number(rate, 'f', 4);
            if (cst.isEmpty() || seen.contains(key))
                continue;
            seen.insert(key);
            ins.add({nfe, cst, rate});
        }
    }
    ins.finish();
}

}  // namespace

void loadDemoCst(sql::Connection &db)
{
    CstWriter out(db);
    cstFromTable(out);
    cstFromClassification(out);
    out.finish();
    permittedRates(db);
}

}  // namespace db::seed
