#include "db/SeedSupport.h"

// The demo tax table: the suite's taxes with the usage flags that drive the detail grids,
// their NF-e codes, the module's CFOP/CST switches, and three tax groups.

namespace db::seed {

namespace {

struct Tax
{
    const char *code;
    const char *name;
    const char *abbreviation;
    const char *nfe;           // CDIMPOSTONFE
    const char *body;          // IDORGARRECAD: "E" state, "F" federal, "M" municipal
    const char *municipality;  // IDUTMUNIORIG: "O", "D" or ""
    // IDUTUFORIG IDUTUFDEST IDUTFAIXVLR IDUTPARCDED IDUTREDUBC ID1UTREDUBC IDUTVLRQTDEIMPO
    // IDUTRANGEMB SUB, then IDUTCFOPREGFISC IDUTCSTREGFISC: one letter each.
    const char *flags;
};

const Tax kTaxes[] = {
    // ICMS: origin and destination states, both base reductions, a CFOP and a CST.
    {"01", "ICMS", "ICMS", "00", "E", "", "SSNNSSNNNSS"},
    {"02", "IPI", "IPI", "10", "F", "", "NNNNNNNNNNS"},
    {"03", "PIS", "PIS", "50", "F", "", "NNNNNNNNNNS"},
    {"04", "COFINS", "COFINS", "60", "F", "", "NNNNNNNNNNS"},
    // The ST taxes: substitution fields; the first also ranges by packaging per NCM.
    {"05", "ICMS Substituição Tributária", "ICMSST", "05", "E", "", "SSNNSNNSSNS"},
    {"06", "ICMS ST Medicamentos (PMC)", "ICMSPMC", "80", "E", "", "SSNNSNNNSNS"},
    // IBS is due where the goods arrive: destination state and municipality.
    {"07", "IBS", "IBS", "11", "E", "D", "NSNNSNNNNNS"},
    {"08", "CBS", "CBS", "12", "F", "", "NNNNSNNNNNS"},
    // ISS is due where the provider is: origin municipality; the destination state is kept.
    {"09", "ISS", "ISS", "", "M", "O", "SSNNNNNNNNN"},
    // IRRF: withheld by value bracket, with a deduction portion.
    {"10", "IRRF", "IRRF", "", "F", "", "NNSSNNNNNNN"},
};

QString flag(const Tax &t, int i)
{
    return QString(QLatin1Char(t.flags[i]));
}

void impostos(sql::Connection &db)
{
    Inserter tax(db, s("IMPOSTO"),
                 names({"CDIMPOSTO", "NMIMPOSTO", "SGIMPOSTO", "CDIMPOSTONFE", "IDORGARRECAD",
                        "IDUTMUNIORIG", "IDUTUFORIG", "IDUTUFDEST", "IDUTFAIXVLR", "IDUTPARCDED",
                        "IDUTREDUBC", "ID1UTREDUBC", "IDUTVLRQTDEIMPO", "IDUTRANGEMB", "SUB",
                        "IDTRATIMPO", "IDTIPCONTAB", "IDPRODNOTA"}));
    Inserter fiscal(db, s("DADOSFISCIMPOSTO"),
                    names({"CDIMPOSTO", "IDUTCFOPREGFISC", "IDUTCSTREGFISC"}));
    for (const Tax &t : kTaxes) {
        QVariantList row{s(t.code),         s(t.name),
                         s(t.abbreviation), textOrNull(s(t.nfe)),
                         s(t.body),         textOrNull(s(t.municipality))};
        for (int i = 0; i < 9; ++i)
            row.append(flag(t, i));
        row << s("N") << s("N") << s("S");
        tax.add(row);
        fiscal.add({s(t.code), flag(t, 9), flag(t, 10)});
    }
    tax.finish();
    fiscal.finish();
}

void agrupamentos(sql::Connection &db)
{
    insertRows(db, s("AGRUPIMPOSTOS"), names({"CDGRUPIMPOSTO", "NMGRUPIMPOSTO"}),
               {{s("0000000001"), s("Mercadorias")},
                {s("0000000002"), s("Serviços")},
                {s("0000000003"), s("Reforma tributária (IBS e CBS)")}});
    const QList<QPair<const char *, QStringList>> items{
        {"0000000001", {s("01"), s("02"), s("03"), s("04"), s("05"), s("06"), s("07"), s("08")}},
        {"0000000002", {s("03"), s("04"), s("07"), s("08"), s("09"), s("10")}},
        {"0000000003", {s("07"), s("08")}},
    };
    Inserter ins(db, s("ITAGRUPIMPOSTOS"), names({"CDGRUPIMPOSTO", "CDIMPOSTO"}));
    for (const auto &[group, taxes] : items) {
        for (const QString &tax : taxes)
            ins.add({s(group), tax});
    }
    ins.finish();
}

}  // namespace

void loadDemoTaxes(sql::Connection &db)
{
    impostos(db);
    agrupamentos(db);
}

}  // namespace db::seed
